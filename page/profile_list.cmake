# The profile list of the settings page, with its dialogs.
add_library(velmorant_page_profile_list STATIC ${CMAKE_CURRENT_LIST_DIR}/profile_list_group.cpp)
target_include_directories(velmorant_page_profile_list PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velmorant_page_profile_list PUBLIC velmorant_ui velmorant_dialogs
                      velmorant_dialog_profile_name velmorant_file_dialogs velmorant_core)
