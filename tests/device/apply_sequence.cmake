velmorant_test(NAME apply_sequence_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/apply_sequence_test.cpp
    LIBS velmorant_core)
