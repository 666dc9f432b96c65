# The settings page over the main window's skin, with the device link behind it.
add_library(velmorant_page STATIC ${CMAKE_CURRENT_LIST_DIR}/ms_1_page.cpp)
target_link_libraries(velmorant_page PUBLIC velmorant_ui velmorant_dialogs velmorant_device_link
                      velmorant_hook_library velmorant_page_dpi velmorant_page_lighting
                      velmorant_page_options velmorant_page_profile_list velmorant_apply_ring
                      velmorant_core)
