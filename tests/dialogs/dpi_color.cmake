find_package(Qt6 REQUIRED COMPONENTS Test)

velmorant_test(NAME dpi_color_wnd_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/dpi_color_wnd_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_dialog_dpi_color Qt6::Test)
