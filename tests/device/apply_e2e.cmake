# Runs the real programs: velmorantctl apply against the virtual mouse.
velmorant_test(NAME apply_e2e_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/apply_e2e_test.cpp
    LIBS velmorant_core velmorant_test_support)
add_dependencies(apply_e2e_test velmorantctl velmorant-virtual-mouse hiddriver_1 hiddriver_2)
