# The dialogs of the button assignment: the macro selection and the keyboard shortcut.
add_library(velmorant_button_dialogs STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ms_1_select_macro.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shortcut_wnd.cpp
)
target_link_libraries(velmorant_button_dialogs PUBLIC velmorant_dialogs velmorant_edit_text
                      velmorant_hook_library velmorant_core)
