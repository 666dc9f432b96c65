# CBleLink over a fake GATT client, with the apply thread's writes under ThreadSanitizer.
velmorant_test(NAME ble_link_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ble_link_test.cpp
    LIBS velmorant_device_link
    THREADED)
