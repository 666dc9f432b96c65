# The profile name dialog of the profile list.
add_library(velmorant_dialog_profile_name STATIC ${CMAKE_CURRENT_LIST_DIR}/ms_1_profile_name.cpp)
target_link_libraries(velmorant_dialog_profile_name PUBLIC velmorant_dialogs velmorant_ui velmorant_core)
