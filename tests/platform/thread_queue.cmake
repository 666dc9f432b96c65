velmorant_test(NAME thread_queue_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/thread_queue_test.cpp
    LIBS velmorant_platform
    THREADED)
