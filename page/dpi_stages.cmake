# The DPI stages group of the settings page.
add_library(velmorant_page_dpi STATIC ${CMAKE_CURRENT_LIST_DIR}/dpi_stages_group.cpp)
target_link_libraries(velmorant_page_dpi PUBLIC velmorant_ui velmorant_edit_text velmorant_page_controls
                      velmorant_dialog_dpi_color velmorant_core)
