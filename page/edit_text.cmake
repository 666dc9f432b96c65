# Small helpers for the text of edits, shared by the page's groups and the dialogs.
add_library(velmorant_edit_text STATIC
    ${CMAKE_CURRENT_LIST_DIR}/keep_digits_only.cpp
    ${CMAKE_CURRENT_LIST_DIR}/leading_integer.cpp
)
target_link_libraries(velmorant_edit_text PUBLIC velmorant_ui)
