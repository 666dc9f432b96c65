# The lighting controls of the settings page.
add_library(velmorant_page_lighting STATIC ${CMAKE_CURRENT_LIST_DIR}/lighting_group.cpp)
target_include_directories(velmorant_page_lighting PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velmorant_page_lighting PUBLIC velmorant_ui velmorant_core velmorant_dialog_dpi_color
                      velmorant_page_controls)
