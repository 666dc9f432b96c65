# Where the running program lies, for the files it finds beside itself.
add_library(velmorant_executable_folder STATIC ${CMAKE_CURRENT_LIST_DIR}/executable_folder.cpp)
target_include_directories(velmorant_executable_folder PUBLIC ${CMAKE_SOURCE_DIR})
