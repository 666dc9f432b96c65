# Runs the driver libraries against the virtual mouse process, both taken from the runtime folder.
velmorant_test(NAME driver_end_to_end_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/driver_end_to_end_test.cpp
    LIBS velmorant_device velmorant_test_support ${CMAKE_DL_LIBS}
    THREADED)
add_dependencies(driver_end_to_end_tests hiddriver_1 hiddriver_2 velmorant-virtual-mouse)
