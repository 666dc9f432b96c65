# Two driver libraries to load: one with all seven exports, one lacking GetFeature.
foreach(kind complete incomplete)
    add_library(fake_driver_${kind} MODULE ${CMAKE_CURRENT_LIST_DIR}/fake_driver_module.c)
    target_include_directories(fake_driver_${kind} PRIVATE ${CMAKE_SOURCE_DIR})
    set_target_properties(fake_driver_${kind} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fake_drivers)
endforeach()
target_compile_definitions(fake_driver_incomplete PRIVATE FAKE_DRIVER_INCOMPLETE)

velmorant_test(NAME apply_feature_driver_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/apply_feature_driver_test.cpp
    LIBS velmorant_device)
add_dependencies(apply_feature_driver_test fake_driver_complete fake_driver_incomplete)
target_compile_definitions(apply_feature_driver_test PRIVATE
    FAKE_DRIVER_COMPLETE="$<TARGET_FILE:fake_driver_complete>"
    FAKE_DRIVER_INCOMPLETE="$<TARGET_FILE:fake_driver_incomplete>")
