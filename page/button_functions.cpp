/*
 * Keeps one table that ties each button function to its menu item and its label, and answers both
 * lookups from it: menu item name to function code, and function code to label key. Both scan the
 * table from the top and take the first match, and neither reports failure: an unknown name
 * becomes left click and an unknown code an empty key. The last function reads no table; it tells
 * whether a planned change would still leave a left click on the mouse, and so is of use only
 * before the profile is edited.
 */
#include "page/button_functions.h"

#include "profile/button_function.h"

#include <algorithm>

namespace velmorant {

namespace {

// A function, the stem of its menu item's name after "ms_1_" (empty for none) and its label key.
struct FunctionText {
    ButtonFunction function;
    // Empty when no menu item selects the function; it can then still be shown by its label.
    std::string_view item;
    std::string_view label;
};

// The stems are matched letter for letter apart from case, so a spelling such as "titl_left" is
// part of the contract: after respelling it here, a menu item with the old name would give left
// click. A function and its stem should each appear once, as a later duplicate is never reached.
constexpr FunctionText kFunctionTexts[] = {
    {ButtonFunction::Disabled, "button_off", "button_off_text"},
    {ButtonFunction::LeftClick, "click", "left_click_text"},
    {ButtonFunction::RightClick, "menu", "right_click_text"},
    {ButtonFunction::WheelClick, "scroll", "wheel_click_text"},
    {ButtonFunction::Forward, "forward", "forward_text"},
    {ButtonFunction::Backward, "backward", "backward_text"},
    {ButtonFunction::DpiCycle, "dpi_cycle", "dpi_cycle_text"},
    {ButtonFunction::DpiUp, "dpi_up", "dpi_up_text"},
    {ButtonFunction::DpiDown, "dpi_down", "dpi_down_text"},
    {ButtonFunction::DoubleClick, "double_click", "double_click_text"},
    {ButtonFunction::FireButton, "fire_button", "fire_button_text"},
    {ButtonFunction::ScrollUp, "scroll_up", "scroll_up_text"},
    {ButtonFunction::ScrollDown, "scroll_down", "scroll_down_text"},
    {ButtonFunction::TiltLeft, "titl_left", "titl_left_text"},
    {ButtonFunction::TiltRight, "titl_right", "titl_right_text"},
    {ButtonFunction::Shortcut, "shortcut", ""},
    {ButtonFunction::Macro, "select_macro", ""},
    {ButtonFunction::EasyAim, "easy_aim", "easy_aim_text"},
    {ButtonFunction::LedLoop, "led_loop", "led_loop_text"},
    {ButtonFunction::Cut, "cut", "cut_text"},
    {ButtonFunction::Copy, "copy", "copy_text"},
    {ButtonFunction::Paste, "paste", "paste_text"},
    {ButtonFunction::Open, "open", "open_text"},
    {ButtonFunction::Save, "save", "save_text"},
    {ButtonFunction::Find, "find", "find_text"},
    {ButtonFunction::Redo, "redo", "redo_text"},
    {ButtonFunction::Undo, "", "undo_text"},
    {ButtonFunction::SelectAll, "select_all", "select_all_text"},
    {ButtonFunction::Print, "print", "print_text"},
    {ButtonFunction::CloseWindow, "close_window", "close_window_text"},
    {ButtonFunction::SwapWindows, "swap_windows", "swap_windows_text"},
    {ButtonFunction::ShowDesktop, "show_desktop", "show_desktop_text"},
    {ButtonFunction::RunCommand, "run_command", "run_command_text"},
    {ButtonFunction::LockPc, "lock_pc", "lock_pc_text"},
    {ButtonFunction::ScreenCapture, "screen_capture", "screen_capture_text"},
    {ButtonFunction::TaskView, "", "task_view_text"},
    {ButtonFunction::ProfileCycle, "", "profile_cycle_text"},
    {ButtonFunction::ProfileUp, "", "profile_up_text"},
    {ButtonFunction::ProfileDown, "", "profile_down_text"},
    {ButtonFunction::MediaPlayer, "media_player", "media_player_text"},
    {ButtonFunction::PlayPause, "play_pause", "play_pause_text"},
    {ButtonFunction::MediaStop, "media_stop", "media_stop_text"},
    {ButtonFunction::PreviousTrack, "pre_track", "previous_track_text"},
    {ButtonFunction::NextTrack, "next_track", "next_track_text"},
    {ButtonFunction::VolumeUp, "volume_up", "volume_up_text"},
    {ButtonFunction::VolumeDown, "volume_down", "volume_down_text"},
    {ButtonFunction::Mute, "mute", "mute_text"},
    {ButtonFunction::BrowserHome, "browser_home", "browser_home_text"},
    {ButtonFunction::BrowserFavourites, "browser_favorites", "browser_favorites_text"},
    {ButtonFunction::BrowserForward, "browser_forward", "browser_forward_text"},
    {ButtonFunction::BrowserBackward, "browser_backward", "browser_backward_text"},
    {ButtonFunction::BrowserStop, "browser_stop", "browser_stop_text"},
    {ButtonFunction::BrowserRefresh, "browser_refresh", "browser_refresh_text"},
    {ButtonFunction::BrowserSearch, "browser_search", "browser_search_text"},
    {ButtonFunction::Email, "email", "email_text"},
    {ButtonFunction::Calculator, "calculator", "calculator_text"},
    {ButtonFunction::MyComputer, "my_computer", "my_computer_text"},
};

constexpr std::string_view kItemPrefix = "ms_1_";

// Changes A to Z only and leaves every other byte as it is, whatever the locale, which
// std::tolower would not promise.
char LowerAscii(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

// The sizes are compared first because this form of std::equal reads as many characters from the
// right as the left has; a shorter right side would be read past its end.
bool EqualIgnoringAsciiCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

} // namespace

std::uint8_t ButtonFunctionOfMenuItem(std::string_view name)
{
    // Strictly longer than the prefix, so a bare "ms_1_" has no stem to look up. "MS_1_Copy"
    // passes: its first five characters equal the prefix without regard to case, and the stem
    // "Copy" then finds "copy".
    if (name.size() > kItemPrefix.size() &&
        EqualIgnoringAsciiCase(name.substr(0, kItemPrefix.size()), kItemPrefix)) {
        const std::string_view stem = name.substr(kItemPrefix.size());
        for (const FunctionText& text : kFunctionTexts) {
            if (!text.item.empty() && EqualIgnoringAsciiCase(stem, text.item))
                return Code(text.function);
        }
    }
    // Reached by a name without the prefix and by an unknown stem alike. "ms_1_undo" ends here
    // too, since Undo has no stem in the table. The caller cannot tell this result from the real
    // left click item.
    return Code(ButtonFunction::LeftClick);
}

std::string_view ButtonLabelKey(std::uint8_t function_code)
{
    for (const FunctionText& text : kFunctionTexts) {
        // Shortcut and Macro do match here but return their empty label, the same result as for a
        // code that is not in the table.
        if (Code(text.function) == function_code)
            return text.label;
    }
    return {};
}

bool KeepsLeftClick(const ProfileData& profile, int button, std::uint8_t function_code)
{
    // Entries 0..15 of the profile, which are buttons 1..16.
    constexpr int kCountedButtons = 16;
    for (int i = 0; i < kCountedButtons; ++i) {
        // The changed button counts with its new function and the others with their stored one. If
        // entry 0 holds the only left click, giving button 0 Copy finds none and returns false,
        // while giving button 1 Copy still finds entry 0 and returns true.
        const std::uint8_t code = i == button ? function_code : profile.buttons[i].function_code;
        if (code == Code(ButtonFunction::LeftClick))
            return true;
    }
    return false;
}

} // namespace velmorant
