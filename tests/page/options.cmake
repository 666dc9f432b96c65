find_package(Qt6 REQUIRED COMPONENTS Test)

velmorant_test(NAME options_group_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/options_group_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/options_fixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/options_mouse_settings_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/ui/qt_test_environment.cpp
    LIBS velmorant_page_options Qt6::Test)
