velmorant_test(NAME apply_report_sender_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/apply_report_sender_test.cpp
    LIBS velmorant_device)
