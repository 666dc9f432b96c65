velmorant_test(NAME apply_session_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/apply_session_test.cpp
    LIBS velmorant_core
    THREADED)

velmorant_test(NAME apply_thread_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/apply_thread_test.cpp
    LIBS velmorant_device
    THREADED)
