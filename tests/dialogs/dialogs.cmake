find_package(Qt6 REQUIRED COMPONENTS Test)

velmorant_test(NAME dialogs_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/dpi_msg_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/msg_wnd_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_dialogs Qt6::Test)

velmorant_test(NAME profile_name_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ms_1_profile_name_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_dialog_profile_name Qt6::Test)
