# The keyboard layout seam on Linux: libxkbcommon, from the X server when one runs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORANT_XKB REQUIRED IMPORTED_TARGET xkbcommon xkbcommon-x11 xcb)
add_library(velmorant_keyboard_layout STATIC
    ${CMAKE_CURRENT_LIST_DIR}/key_positions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keyboard_layout_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/virtual_key_assignment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xkb_keyboard_layout.cpp
)
target_include_directories(velmorant_keyboard_layout PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velmorant_keyboard_layout PUBLIC velmorant_core PRIVATE PkgConfig::VELMORANT_XKB)
