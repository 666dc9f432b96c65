# The input hook library Hook.so: key and mouse-button events of the whole X desktop, taken as
# XInput 2 raw events and posted to the program's window as MSG_HOOK_EVENT.
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
if(NOT TARGET X11::Xi)
    message(FATAL_ERROR "Hook.so needs the XInput 2 development files (libxi-dev)")
endif()

# The messages the hook posts, with no X in them, so that tests can take them alone.
add_library(velmorant_hook_events STATIC ${CMAKE_CURRENT_LIST_DIR}/hook/hook_event.cpp)
target_include_directories(velmorant_hook_events PUBLIC ${CMAKE_SOURCE_DIR})
set_target_properties(velmorant_hook_events PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# Only the seven exports are visible; the keyboard layout and core code linked in stay private.
add_library(Hook MODULE
    ${CMAKE_CURRENT_LIST_DIR}/hook/hook_exports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hook/raw_input_source.cpp
)
target_include_directories(Hook PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(Hook PROPERTIES OUTPUT_NAME Hook PREFIX ""
                      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                      LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hook/hook.map)
target_link_options(Hook PRIVATE
    -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/hook/hook.map -Wl,--no-undefined)
target_link_libraries(Hook PRIVATE velmorant_hook_events velmorant_keyboard_layout
                      X11::X11 X11::Xi Threads::Threads)
