# The thread message queue and the clock seam.
find_package(Threads REQUIRED)
add_library(velmorant_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/thread_queue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_clock.cpp
)
target_include_directories(velmorant_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velmorant_platform PUBLIC Threads::Threads)
