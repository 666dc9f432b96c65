find_package(Qt6 REQUIRED COMPONENTS Test)

# The button assignment inside the real main window, its reports kept instead of sent.
velmorant_test(NAME button_assignment_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/button_assignment_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/page_fixture.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_app Qt6::Test)
