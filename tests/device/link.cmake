# Connection state, status routing and status handling over fake drivers, view, clock and
# Bluetooth LE link. Every link starts the apply thread, so the whole binary is threaded.
velmorant_test(NAME link_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/link_connection_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/link_status_test.cpp
    LIBS velmorant_device_link
    THREADED)
