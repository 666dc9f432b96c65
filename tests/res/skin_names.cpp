/*
 * Holds the fixed tables of names that the program expects its skin to supply: controls grouped by
 * skin file, groups of radio buttons, language keys, menu items and image paths. Each public
 * getter builds its table in a function-local static on the first call and afterwards returns a
 * const reference to that same object. BindingControls() takes its main.xml list from
 * MainSkinControls(), which joins the page list and the main window list, so an edit to either
 * list reaches it without a second entry. OptionGroups() restates name patterns from
 * BindingControls(), and the two have to be kept in step by hand. The entries are views of string
 * literals, which live as long as the program, so no table owns its text.
 */
#include "tests/res/skin_names.h"

namespace velmorant::test {

// Name lists laid out by hand, several names a line.
// clang-format off

const std::vector<BindingControl>& PageControls()
{
    // Rows with "%d" give an inclusive index range, so {"ms_1_btn_prate_%d", "QRadioButton", 1, 4}
    // stands for ms_1_btn_prate_1 to ms_1_btn_prate_4. Rows without it name a single control and
    // leave both indices at their default of 0. The class has to be written out because the name
    // does not settle it: ms_1_btn_prate_%d is a QRadioButton, while ms_1_btn_macro is a
    // QPushButton.
    static const std::vector<BindingControl> controls = {
        {"ms_1_btn_key_%d", "QPushButton", 1, 18},
        {"ms_1_key_control_%d", "QFrame", 1, 18},
        {"ms_1_btn_macro", "QPushButton"},
        {"ms_1_list_profile", "QListWidget"},
        {"ms_1_save_state", "QLabel"},
        {"ms_1_profile_add_btn", "QPushButton"},
        {"ms_1_profile_delete_btn", "QPushButton"},
        {"ms_1_profile_rename_btn", "QPushButton"},
        {"ms_1_profile_import_btn", "QPushButton"},
        {"ms_1_profile_export_btn", "QPushButton"},
        {"ms_1_profile_reset_btn", "QPushButton"},
        {"ms_1_wired", "QLabel"},
        {"ms_1_wireless", "QLabel"},
        {"ms_1_BLE", "QLabel"},
        {"ms_1_check_button", "QCheckBox"},
        {"ms_1_check_profile", "QCheckBox"},
        {"ms_1_check_power", "QCheckBox"},
        {"ms_1_check_dpi", "QCheckBox"},
        {"ms_1_check_light", "QCheckBox"},
        {"ms_1_check_prate", "QCheckBox"},
        {"ms_1_check_mouse_attribute", "QCheckBox"},
        {"ms_1_check_power_setting", "QCheckBox"},
        {"ms_1_check_lift_of_distance", "QCheckBox"},
        {"ms_1_check_key_debounce", "QCheckBox"},
        {"ms_1_check_ripple_control", "QCheckBox"},
        {"ms_1_check_angle_snap", "QCheckBox"},
        {"ms_1_hor_button", "QWidget"},
        {"ms_1_ver_profile", "QWidget"},
        {"ms_1_ver_power", "QWidget"},
        {"ms_1_ver_dpi", "QWidget"},
        {"ms_1_ver_light", "QWidget"},
        {"ms_1_ver_prate", "QWidget"},
        {"ms_1_ver_mouse_attribute", "QWidget"},
        {"ms_1_ver_power_setting", "QWidget"},
        {"ms_1_hor_lift_of_distance", "QWidget"},
        {"ms_1_hor_key_debounce", "QWidget"},
        {"ms_1_hor_ripple_control", "QWidget"},
        {"ms_1_hor_angle_snap", "QWidget"},
        {"ms_1_ver_setting", "QWidget"},
        {"ms_1_slider_dpi_%d", "QSlider", 1, 8},
        {"ms_1_label_dpi_%d", "QLabel", 1, 8},
        {"ms_1_option_dpi_step_%d", "QRadioButton", 1, 8},
        {"ms_1_btn_dpi_color_%d", "QPushButton", 1, 8},
        {"ms_1_edit_dpi_%d", "QLineEdit", 1, 8},
        {"ms_1_check_dpi_enable_%d", "QCheckBox", 1, 8},
        {"ms_1_btn_apply_dpi", "QPushButton"},
        {"ms_1_btn_reset_dpi", "QPushButton"},
        {"ms_1_combo_light", "QComboBox"},
        {"ms_1_combo_light_ble", "QComboBox"},
        {"ms_1_ver_brightness", "QWidget"},
        {"ms_1_ver_breathspeed", "QWidget"},
        {"ms_1_hor_light_color", "QWidget"},
        {"ms_1_slider_brightness", "QSlider"},
        {"ms_1_slider_breathspeed", "QSlider"},
        {"ms_1_btn_light_color", "QPushButton"},
        {"ms_1_btn_prate_%d", "QRadioButton", 1, 4},
        {"ms_1_label_prate", "QLabel"},
        {"ms_1_btn_mouse_attribute", "QPushButton"},
        {"ms_1_slider_light_off", "QSlider"},
        {"ms_1_label_light_off", "QLabel"},
        {"ms_1_slider_sleep_timer", "QSlider"},
        {"ms_1_label_sleep_timer", "QLabel"},
        {"ms_1_slider_key_debounce", "QSlider"},
        {"ms_1_label_key_debounce", "QLabel"},
        {"ms_1_option_lift_of_distance_%d", "QRadioButton", 1, 2},
        {"ms_1_option_ripple_control_%d", "QRadioButton", 1, 2},
        {"ms_1_option_angle_snap_%d", "QRadioButton", 1, 2},
        {"ms_1_check_movemode", "QCheckBox"},
        {"ms_1_btn_reset", "QPushButton"},
        {"ms_1_apply_btn", "QPushButton"},
        {"ms_1_label_waiting", "QLabel"},
        {"ms_1_progress_power", "PowerBar"},
        {"ms_1_label_power", "QLabel"},
        {"ms_1_sleep_label", "QLabel"},
        {"apply_ring", "ApplyRing"},
    };
    // The reference stays valid until the statics are destroyed at program exit, so callers may
    // keep it or iterators into it. The vector is const and cannot be extended through it, which
    // is why MainSkinControls() works on a copy.
    return controls;
}

// These rows stay apart from PageControls() because the two lists carry opposite rules about where
// a control sits. BindingControls() merges them, so a row placed in the wrong list leaves the set
// of names for main.xml unchanged; the mistake shows only where the two lists are used separately.
const std::vector<BindingControl>& MainWindowControls()
{
    // Class names are plain text here, so a class outside Qt such as PageStack needs no include or
    // declaration in this file. A misspelt one still compiles.
    static const std::vector<BindingControl> controls = {
        {"min_btn", "QPushButton"},
        {"exit_btn", "QPushButton"},
        {"device_tab_switch", "PageStack"},
    };
    return controls;
}

namespace {

// Joins the two lists that share main.xml and returns them by value, since the result is needed
// just once, while the static table in BindingControls() is being built. With the present rows
// that gives 75 from the page and 3 from the main window, 78 in all, page rows first.
std::vector<BindingControl> MainSkinControls()
{
    // This has to be a copy: binding a reference instead would leave nothing to append to, as the
    // shared list is const.
    std::vector<BindingControl> controls = PageControls();
    // Calling the getter twice is sound because both calls return the same static vector, so
    // begin() and end() belong to one range. If it returned by value, they would come from two
    // different temporaries. The source is also a different vector from the destination, so a
    // reallocation during the insert cannot invalidate the range being read.
    controls.insert(controls.end(), MainWindowControls().begin(), MainWindowControls().end());
    return controls;
}

} // namespace

// Control names are unique only within a skin file, not across the table: btn_ok appears under
// msg.xml, profilename.xml, selectmacro.xml and shortcut.xml. A row therefore has meaning only
// together with the file of its group.
const std::vector<SkinBindings>& BindingControls()
{
    // The first call runs MainSkinControls(), which in turn builds the two lists it reads. Those
    // getters must not call back into BindingControls(), because re-entering a static's
    // initialisation is undefined behaviour. "%d" may stand inside a name as well as at its end:
    // ms_1_macro_key%d_btn with 1 and 5 covers ms_1_macro_key1_btn to ms_1_macro_key5_btn.
    static const std::vector<SkinBindings> skins = {
        {"main.xml", MainSkinControls()},
        {"msg.xml",
         {{"warning_title", "QLabel"}, {"warning", "QLabel"}, {"btn_ok", "QPushButton"},
          {"btn_cancel", "QPushButton"}}},
        {"DPImsg.xml", {{"dpi_label", "QLabel"}}},
        {"DpiColorDialog.xml",
         {{"confirm_btn", "QPushButton"},
          {"cancel_btn", "QPushButton"},
          {"color_show_control", "QFrame"},
          {"ColorPallet", "ColourPalette"},
          {"r_edit", "QLineEdit"},
          {"g_edit", "QLineEdit"},
          {"b_edit", "QLineEdit"},
          {"mouse_dpi_color_%d", "QPushButton", 1, 16}}},
        {"MS/MS_1/profilename.xml",
         {{"btn_ok", "QPushButton"},
          {"btn_cancel", "QPushButton"},
          {"btn_exit", "QPushButton"},
          {"title_string", "QLabel"},
          {"edit_name", "QLineEdit"}}},
        {"MS/MS_1/selectmacro.xml",
         {{"btn_ok", "QPushButton"},
          {"btn_cancel", "QPushButton"},
          {"btn_exit", "QPushButton"},
          {"list_macro", "QListWidget"},
          {"repeat_%d", "QRadioButton", 1, 4},
          {"hor_loop_time", "QWidget"},
          {"edit_loop_time", "QLineEdit"}}},
        {"shortcut.xml",
         {{"btn_ok", "QPushButton"},
          {"btn_cancel", "QPushButton"},
          {"btn_exit", "QPushButton"},
          {"check_flag_%d", "QCheckBox", 1, 4},
          {"edit_key", "QLineEdit"}}},
        {"keylistitem.xml", {{"key", "QLabel"}, {"action", "QLabel"}, {"delay", "QLabel"}}},
        {"MS/MS_1/ms_1_macropage.xml",
         {{"btn_exit", "QPushButton"},
          {"ms_1_macro_list", "QListWidget"},
          {"ms_1_macro_name_edit", "QLineEdit"},
          {"ms_1_macro_add_btn", "QPushButton"},
          {"ms_1_macro_delete_btn", "QPushButton"},
          {"ms_1_macro_insert_mouse_btn", "QCheckBox"},
          {"ms_1_macro_name_tab", "QWidget"},
          {"ms_1_macro_mouse_event_tab", "QWidget"},
          {"ms_1_macro_key%d_btn", "QPushButton", 1, 5},
          {"ms_1_macro_record_btn", "QCheckBox"},
          {"macro_recording_indicator", "QLabel"},
          {"ms_1_macro_action_list", "QListWidget"},
          {"ms_1_record_delay_btn", "QPushButton"},
          {"ms_1_default_delay_btn", "QPushButton"},
          {"ms_1_no_delay_btn", "QPushButton"},
          {"ms_1_default_delay_edit", "QLineEdit"},
          {"ms_1_macro_up_btn", "QPushButton"},
          {"ms_1_macro_down_btn", "QPushButton"},
          {"ms_1_macro_delete_action_btn", "QPushButton"},
          {"ms_1_macro_clear_action_btn", "QPushButton"},
          {"ms_1_macro_action_edit_check", "QCheckBox"},
          {"ms_1_macro_action_edit_tab", "QStackedWidget"},
          {"ms_1_macro_action_edit", "QLineEdit"},
          {"ms_1_macro_delay_edit", "QLineEdit"},
          {"ms_1_macro_mouse_action_combo", "QComboBox"},
          {"ms_1_macro_mouseaction_delay_edit", "QLineEdit"},
          {"ms_1_macro_save_btn", "QPushButton"},
          {"ms_1_macro_cancel_btn", "QPushButton"},
          {"ms_1_macro_import_btn", "QPushButton"},
          {"ms_1_macro_export_btn", "QPushButton"}}},
    };
    // The table holds its own copies of the main.xml rows, so it does not refer back to the two
    // vectors they came from.
    return skins;
}

// A group has a count but no first index, unlike a BindingControl. The matching control rows all
// start at 1, so there the count equals the last index: repeat_%d has 1 and 4 in BindingControls()
// and 4 here.
const std::vector<OptionGroup>& OptionGroups()
{
    // File and pattern have to match the control row character for character, and a changed range
    // there needs the new count here. Each pattern listed belongs to QRadioButton rows. Numbered
    // check boxes such as check_flag_%d in shortcut.xml are left out, as they can be ticked
    // independently.
    static const std::vector<OptionGroup> groups = {
        {"main.xml", "ms_1_option_dpi_step_%d", 8},
        {"main.xml", "ms_1_btn_prate_%d", 4},
        {"main.xml", "ms_1_option_lift_of_distance_%d", 2},
        {"main.xml", "ms_1_option_ripple_control_%d", 2},
        {"main.xml", "ms_1_option_angle_snap_%d", 2},
        {"MS/MS_1/selectmacro.xml", "repeat_%d", 4},
    };
    return groups;
}

// The keys are exact text, not identifiers. Some contain spaces or punctuation, as in "key_Print
// Scr" and "key_Num_/", and some key names have no key_ prefix, such as "Sleep" and "L_Button", so
// a search by prefix would miss them.
const std::vector<std::string_view>& ProgramLanguageKeys()
{
    // The inner comments merely group the entries; the result is one flat list with no trace of
    // the groups. In "key_\\" the escape yields a single backslash, so that key is five characters
    // long.
    static const std::vector<std::string_view> keys = {
        // Messages, titles and labels.
        "mouse_name_text", "warning_title_text", "no_device_text", "delete_macro_text",
        "delete_profile_text", "one_profile_text", "restore_text", "one_click_text",
        "warn_name_1_text", "warn_name_2_text", "profile_name_1_text", "profile_name_2_text",
        "add_profile_text", "add_macro_text", "charging_text", "prate_1_text", "prate_2_text",
        "prate_3_text", "prate_4_text", "sleep_timer_1_text", "sleep_timer_2_text",
        "sleep_timer_3_text", "start_recording_text", "stop_recording_text", "key_down_action",
        "key_up_action", "assign_macro_text", "keyboard_ctrl_text", "keyboard_shift_text",
        "keyboard_alt_text", "keyboard_win_text", "save_failed_text", "save_recovered_text",
        "macro_recording_text", "macro_file_length_text", "macro_file_count_text",
        "macro_file_unreadable_text", "macro_export_failed_text",
        // Button function labels.
        "left_click_text", "right_click_text", "wheel_click_text", "previous_track_text",
        "undo_text", "task_view_text", "profile_cycle_text", "profile_up_text", "profile_down_text",
        "button_off_text", "forward_text", "backward_text", "dpi_cycle_text", "dpi_up_text",
        "dpi_down_text", "double_click_text", "fire_button_text", "scroll_up_text",
        "scroll_down_text", "titl_left_text", "titl_right_text", "easy_aim_text", "led_loop_text",
        "cut_text", "copy_text", "paste_text", "open_text", "save_text", "find_text", "redo_text",
        "select_all_text", "print_text", "close_window_text", "swap_windows_text",
        "show_desktop_text", "run_command_text", "lock_pc_text", "screen_capture_text",
        "media_player_text", "play_pause_text", "media_stop_text", "next_track_text",
        "volume_up_text", "volume_down_text", "mute_text", "browser_home_text",
        "browser_favorites_text", "browser_forward_text", "browser_backward_text",
        "browser_stop_text", "browser_refresh_text", "browser_search_text", "email_text",
        "calculator_text", "my_computer_text",
        // Key and mouse-button names.
        "key_F1", "key_F2", "key_F3", "key_F4", "key_F5", "key_F6", "key_F7", "key_F8", "key_F9",
        "key_F10", "key_F11", "key_F12", "key_Print Scr", "key_Scroll Lock", "key_Pause",
        "key_Insert", "key_Home", "key_Page Up", "key_Delete", "key_End", "key_Page Down",
        "key_Right", "key_Left", "key_Down", "key_Up", "key_Num Lock", "key_Num_/", "key_Num_*",
        "key_Num_-", "key_Num_+", "key_Num_Enter", "key_Num_1", "key_Num_2", "key_Num_3",
        "key_Num_4", "key_Num_5", "key_Num_6", "key_Num_7", "key_Num_8", "key_Num_9", "key_Num_0",
        "key_Num_.", "key_\\", "key_APP", "key_LCtrl", "key_LShift", "key_LAlt", "key_LWin",
        "key_RCtrl", "key_RShift", "key_RAlt", "key_RWin", "key_BackSpace", "key_Tab", "key_Enter",
        "key_Caplk", "key_Esc", "key_Space", "Sleep", "Kana/Roma", "`", "L_Button", "R_Button",
        "M_Button", "Backward_Button", "Forward_Button",
    };
    return keys;
}

// This list cannot be derived from the language keys by swapping the ms_1_ prefix for a _text
// suffix. That works for ms_1_cut and cut_text, but ms_1_pre_track has no pre_track_text, the key
// list having previous_track_text instead. A new item therefore needs its own entry here, and its
// label's key a separate one in ProgramLanguageKeys().
const std::vector<std::string_view>& ButtonMenuItems()
{
    // Each item is a complete name; "%d" patterns are not used here, since a plain string_view has
    // no room for an index range.
    static const std::vector<std::string_view> items = {
        "ms_1_button_off", "ms_1_click", "ms_1_menu", "ms_1_scroll", "ms_1_forward",
        "ms_1_backward", "ms_1_dpi_cycle", "ms_1_dpi_up", "ms_1_dpi_down", "ms_1_double_click",
        "ms_1_fire_button", "ms_1_scroll_up", "ms_1_scroll_down", "ms_1_titl_left",
        "ms_1_titl_right", "ms_1_shortcut", "ms_1_select_macro", "ms_1_easy_aim", "ms_1_led_loop",
        "ms_1_cut", "ms_1_copy", "ms_1_paste", "ms_1_open", "ms_1_save", "ms_1_find", "ms_1_redo",
        "ms_1_select_all", "ms_1_print", "ms_1_close_window", "ms_1_swap_windows",
        "ms_1_show_desktop", "ms_1_run_command", "ms_1_lock_pc", "ms_1_screen_capture",
        "ms_1_media_player", "ms_1_play_pause", "ms_1_media_stop", "ms_1_pre_track",
        "ms_1_next_track", "ms_1_volume_up", "ms_1_volume_down", "ms_1_mute",
        "ms_1_browser_home", "ms_1_browser_favorites", "ms_1_browser_forward",
        "ms_1_browser_backward", "ms_1_browser_stop", "ms_1_browser_refresh",
        "ms_1_browser_search", "ms_1_email", "ms_1_calculator", "ms_1_my_computer",
    };
    return items;
}

// These paths include the leading "skins/" folder, whereas the file names in BindingControls() do
// not: compare "skins/mouse.png" with "MS/MS_1/profilename.xml". Code that uses both tables must
// not resolve them against the same base folder.
const std::vector<std::string_view>& ProgramImages()
{
    static const std::vector<std::string_view> images = {
        "skins/mouse.png",
        "skins/keyboard_key_action.png",
        "skins/macro_key_down.png",
        "skins/macro_key_up.png",
    };
    return images;
}

// clang-format on

} // namespace velmorant::test
