# The colour picker of the DPI stages and the lighting, with its palette widget.
add_library(velmorant_dialog_dpi_color STATIC
    ${CMAKE_CURRENT_LIST_DIR}/colour_palette.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dpi_color_wnd.cpp
)
set_target_properties(velmorant_dialog_dpi_color PROPERTIES AUTOMOC ON)
target_link_libraries(velmorant_dialog_dpi_color PUBLIC velmorant_dialogs velmorant_ui velmorant_edit_text)
