find_package(Qt6 REQUIRED COMPONENTS Test)

velmorant_test(NAME dpi_stages_group_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/dpi_stages_group_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_page_dpi Qt6::Test)

velmorant_test(NAME leading_integer_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/leading_integer_test.cpp
    LIBS velmorant_edit_text)
