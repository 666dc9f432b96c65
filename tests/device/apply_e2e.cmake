# Runs the real programs: velmorantctl apply against the virtual mouse.
velmorant_test(NAME apply_e2e_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/apply_e2e_test.cpp
    LIBS velmorant_core)
foreach(program velmorantctl velmorant-virtual-mouse hiddriver_1 hiddriver_2)
    if(TARGET ${program})
        add_dependencies(apply_e2e_test ${program})
    endif()
endforeach()
