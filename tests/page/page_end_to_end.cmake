find_package(Qt6 REQUIRED COMPONENTS Test)

# The program from a copy of the runtime folder, and the main window in-process, against the
# virtual mouse by cable and by receiver.
velmorant_test(NAME page_end_to_end_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/page_end_to_end_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_app velmorant_test_support Qt6::Test)
add_dependencies(page_end_to_end_test velmorant velmorant-virtual-mouse hiddriver_1 hiddriver_2
                 skin)
