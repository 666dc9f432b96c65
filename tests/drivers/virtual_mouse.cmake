velmorant_test(NAME virtual_mouse_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/report_decoder_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/virtual_mouse_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/virtual_mouse_frame_test.cpp
    LIBS velmorant_virtual_mouse_model velmorant_driver_wire)
