# The input hook library Hook.so, loaded at run time by path.
add_library(velmorant_hook_library STATIC ${CMAKE_CURRENT_LIST_DIR}/hook_library.cpp)
target_include_directories(velmorant_hook_library PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velmorant_hook_library PUBLIC ${CMAKE_DL_LIBS})
