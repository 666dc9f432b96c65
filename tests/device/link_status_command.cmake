# velmorantctl status, in-process and as a program against the virtual mouse.
velmorant_test(NAME link_status_command_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/link_status_command_test.cpp
    LIBS velmorantctl_commands velmorant_test_support)
foreach(program velmorantctl velmorant-virtual-mouse hiddriver_1 hiddriver_2)
    if(TARGET ${program})
        add_dependencies(link_status_command_test ${program})
    endif()
endforeach()
