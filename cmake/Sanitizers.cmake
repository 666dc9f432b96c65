# VELMORANT_SANITIZE: "address,undefined" (the default of Debug builds), "thread", or "none".
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(_default_sanitize "address,undefined")
else()
    set(_default_sanitize "none")
endif()
set(VELMORANT_SANITIZE "${_default_sanitize}" CACHE STRING "Sanitizers to build with")

if(NOT VELMORANT_SANITIZE STREQUAL "none")
    # A report must fail the run, so nothing recovers.
    add_compile_options(-fsanitize=${VELMORANT_SANITIZE} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VELMORANT_SANITIZE})
endif()
