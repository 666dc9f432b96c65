# The desktop's own mouse settings, opened from the settings page (Qt Core).
find_package(Qt6 REQUIRED COMPONENTS Core)
add_library(velmorant_mouse_settings STATIC ${CMAKE_CURRENT_LIST_DIR}/mouse_settings.cpp)
target_include_directories(velmorant_mouse_settings PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(velmorant_mouse_settings PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_KEYWORDS)
target_link_libraries(velmorant_mouse_settings PUBLIC Qt6::Core)
