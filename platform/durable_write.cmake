# The operating-system half of the core's atomic file replacement (fsync, create-exclusive).
add_library(velmorant_durable_write STATIC ${CMAKE_CURRENT_LIST_DIR}/durable_write_posix.cpp)
target_include_directories(velmorant_durable_write PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velmorant_core PUBLIC velmorant_durable_write)
