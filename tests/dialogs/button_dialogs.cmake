find_package(Qt6 REQUIRED COMPONENTS Test)

velmorant_test(NAME button_dialogs_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ms_1_select_macro_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_button_dialogs Qt6::Test)
