find_package(Qt6 REQUIRED COMPONENTS Test)

# The program itself from a copy of the runtime folder against the virtual mouse, by cable and
# by receiver. Not under ThreadSanitizer: the shown window brings in Qt's own image threads.
velmorant_test(NAME page_program_end_to_end_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/page_program_end_to_end_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_test_support velmorant_ui Qt6::Test)
add_dependencies(page_program_end_to_end_test velmorant velmorant-virtual-mouse hiddriver_1
                 hiddriver_2 skin)

# The main window in-process against the virtual mouse: the driver libraries' threads, the apply
# thread and the UI thread meet here.
velmorant_test(NAME page_edit_end_to_end_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/page_edit_end_to_end_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_app velmorant_test_support Qt6::Test
    THREADED)
add_dependencies(page_edit_end_to_end_test velmorant-virtual-mouse hiddriver_1 hiddriver_2 skin)

# The profile list against the virtual mouse, and across a restart of the program itself.
velmorant_test(NAME profile_list_end_to_end_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/profile_list_end_to_end_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_app velmorant_test_support Qt6::Test)
add_dependencies(profile_list_end_to_end_test velmorant velmorantctl velmorant-virtual-mouse
                 hiddriver_1 hiddriver_2 skin)
