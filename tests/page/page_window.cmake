find_package(Qt6 REQUIRED COMPONENTS Test)

# The main window shown as the user sees it: the wheel, the sections' layout. Not under
# ThreadSanitizer: the shown window brings in Qt's own image threads.
velmorant_test(NAME page_window_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/page_window_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/page_fixture.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_app Qt6::Test)
