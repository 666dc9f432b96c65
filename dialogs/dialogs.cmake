# The common dialog form, the message box and the DPI indicator.
add_library(velmorant_dialogs STATIC
    ${CMAKE_CURRENT_LIST_DIR}/dialog_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dpi_msg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/msg_wnd.cpp
)
target_link_libraries(velmorant_dialogs PUBLIC velmorant_ui)
