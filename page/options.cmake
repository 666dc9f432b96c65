# The polling rate, power timers, key debounce and sensor options of the settings page.
add_library(velmorant_page_options STATIC ${CMAKE_CURRENT_LIST_DIR}/options_group.cpp)
target_include_directories(velmorant_page_options PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velmorant_page_options
    PUBLIC velmorant_ui velmorant_core velmorant_mouse_settings velmorant_page_controls)
