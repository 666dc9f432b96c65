find_package(Qt6 REQUIRED COMPONENTS Test)

# The settings page with its groups inside the real main window; the apply thread counts in.
velmorant_test(NAME page_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/page_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/page_fixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/page_missing_controls_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/profile_list_group_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_app Qt6::Test
    THREADED)
