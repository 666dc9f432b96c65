# The desktop's file dialogs to open and save a file (Qt Widgets).
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(velmorant_file_dialogs STATIC ${CMAKE_CURRENT_LIST_DIR}/qt_file_dialogs.cpp)
target_include_directories(velmorant_file_dialogs PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(velmorant_file_dialogs PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_KEYWORDS)
target_link_libraries(velmorant_file_dialogs PUBLIC Qt6::Widgets)
