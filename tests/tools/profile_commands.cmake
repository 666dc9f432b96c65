# velmorantctl reports, show and new, run in-process.
velmorant_test(NAME profile_commands_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/command_fixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/reports_command_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/show_command_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/new_command_test.cpp
    LIBS velmorantctl_commands)
