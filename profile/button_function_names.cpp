/*
 * Translates a stored function code into display text. One constant table pairs enumerators with
 * names, and the lookup walks it from the front until a code matches. There is no mutable state,
 * so calls may come in any order and from several threads.
 */
#include "profile/button_function_names.h"

#include "profile/button_function.h"

#include <algorithm>
#include <array>

namespace velmorant {
namespace {

// Pairs an enumerator with a view of a string literal; literals live as long as the program, so a
// view handed out does not dangle.
struct FunctionName {
    ButtonFunction function;
    std::string_view name;
};

// Holds one row for each of the 58 enumerators of ButtonFunction. The size is written out: a row
// too many fails to compile, while a missing one leaves a zeroed row at the end, which is Disabled
// with an empty name. A new enumerator therefore needs both a row and a larger size here, or its
// lookup comes back empty.
constexpr std::array<FunctionName, 58> kFunctionNames = {{
    {ButtonFunction::Disabled, "button disabled"},
    {ButtonFunction::LeftClick, "left click"},
    {ButtonFunction::RightClick, "right click"},
    {ButtonFunction::WheelClick, "wheel click"},
    {ButtonFunction::Forward, "forward"},
    {ButtonFunction::Backward, "backward"},
    {ButtonFunction::DpiCycle, "dpi cycle"},
    {ButtonFunction::DpiUp, "dpi up"},
    {ButtonFunction::DpiDown, "dpi down"},
    {ButtonFunction::DoubleClick, "double click"},
    {ButtonFunction::FireButton, "fire button"},
    {ButtonFunction::ScrollUp, "scroll up"},
    {ButtonFunction::ScrollDown, "scroll down"},
    {ButtonFunction::TiltLeft, "wheel tilt left"},
    {ButtonFunction::TiltRight, "wheel tilt right"},
    {ButtonFunction::Shortcut, "keyboard shortcut"},
    {ButtonFunction::Macro, "macro"},
    {ButtonFunction::EasyAim, "easy aim"},
    {ButtonFunction::LedLoop, "led loop"},
    {ButtonFunction::Cut, "cut"},
    {ButtonFunction::Copy, "copy"},
    {ButtonFunction::Paste, "paste"},
    {ButtonFunction::Open, "open"},
    {ButtonFunction::Save, "save"},
    {ButtonFunction::Find, "find"},
    {ButtonFunction::Redo, "redo"},
    {ButtonFunction::Undo, "undo"},
    {ButtonFunction::SelectAll, "select all"},
    {ButtonFunction::Print, "print"},
    {ButtonFunction::CloseWindow, "close window"},
    {ButtonFunction::SwapWindows, "swap windows"},
    {ButtonFunction::ShowDesktop, "show desktop"},
    {ButtonFunction::RunCommand, "run command"},
    {ButtonFunction::LockPc, "lock pc"},
    {ButtonFunction::ScreenCapture, "screen capture"},
    {ButtonFunction::TaskView, "task view"},
    {ButtonFunction::ProfileCycle, "profile cycle"},
    {ButtonFunction::ProfileUp, "profile up"},
    {ButtonFunction::ProfileDown, "profile down"},
    {ButtonFunction::Code57, "code 57"}, // the mouse's own default for entry 4; it has no name
    {ButtonFunction::MediaPlayer, "media player"},
    {ButtonFunction::PlayPause, "play/pause"},
    {ButtonFunction::MediaStop, "media stop"},
    {ButtonFunction::PreviousTrack, "previous track"},
    {ButtonFunction::NextTrack, "next track"},
    {ButtonFunction::VolumeUp, "volume up"},
    {ButtonFunction::VolumeDown, "volume down"},
    {ButtonFunction::Mute, "mute"},
    {ButtonFunction::BrowserHome, "browser home"},
    {ButtonFunction::BrowserFavourites, "browser favourites"},
    {ButtonFunction::BrowserForward, "browser forward"},
    {ButtonFunction::BrowserBackward, "browser backward"},
    {ButtonFunction::BrowserStop, "browser stop"},
    {ButtonFunction::BrowserRefresh, "browser refresh"},
    {ButtonFunction::BrowserSearch, "browser search"},
    {ButtonFunction::Email, "e-mail"},
    {ButtonFunction::Calculator, "calculator"},
    {ButtonFunction::MyComputer, "my computer"},
}};

} // namespace

// Takes the raw byte, so a number without an enumerator is valid input. Code 17 yields "macro"; 15
// matches no row and yields an empty view.
std::string_view ButtonFunctionName(std::uint8_t function_code)
{
    const auto entry = std::find_if(kFunctionNames.begin(), kFunctionNames.end(),
                                    [function_code](const FunctionName& candidate) {
                                        // Compares as bytes, so the incoming number need not be
                                        // cast to the enum.
                                        return Code(candidate.function) == function_code;
                                    });
    // The end iterator must not be dereferenced, so a miss is tested first.
    return entry == kFunctionNames.end() ? std::string_view{} : entry->name;
}

} // namespace velmorant
