# The null-checked control helpers that the settings page's groups share.
add_library(velmorant_page_controls STATIC ${CMAKE_CURRENT_LIST_DIR}/control_group.cpp)
target_include_directories(velmorant_page_controls PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velmorant_page_controls PUBLIC velmorant_ui)
