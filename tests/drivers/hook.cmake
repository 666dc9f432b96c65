# The input hook library: its message table alone, and Hook.so against an Xvfb of the test's own
# with xdotool pressing keys and buttons.
velmorant_test(NAME hook_event_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/hook_event_test.cpp
    LIBS velmorant_hook_events)

velmorant_test(NAME hook_xvfb_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/hook_xvfb_test.cpp
    LIBS velmorant_core velmorant_hook_library velmorant_test_support
    THREADED)
add_dependencies(hook_xvfb_tests Hook)
