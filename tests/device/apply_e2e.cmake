# Runs the real programs: velmorantctl apply against the virtual mouse.
velmorant_test(NAME apply_e2e_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/apply_e2e_test.cpp
    LIBS velmorant_core)
add_dependencies(apply_e2e_test velmorantctl velmorant-virtual-mouse hiddriver_1 hiddriver_2)
# Used only when ctest does not hand VELMORANT_BIN_DIR over.
target_compile_definitions(apply_e2e_test PRIVATE
    VELMORANT_BUILT_BIN_DIR="$<TARGET_FILE_DIR:velmorantctl>")
