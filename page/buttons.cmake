# The button assignment of the settings page: hotspot labels, the function menu and its dialogs.
add_library(velmorant_page_buttons STATIC
    ${CMAKE_CURRENT_LIST_DIR}/button_assignment_group.cpp
    ${CMAKE_CURRENT_LIST_DIR}/button_functions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/button_labels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run_macro_editor.cpp
)
target_link_libraries(velmorant_page_buttons
    PUBLIC velmorant_ui velmorant_core velmorant_page_controls velmorant_button_dialogs
           velmorant_hook_library)
