/*
 * Fixes the numbers by which button functions are stored, and the function each button starts
 * with. The enum names the stored codes, Code turns a name back into its byte, and the default
 * table is indexed by button, so its position 3 makes button 3 the DPI cycle. ResetProfile copies
 * the table through Code into the button entries, while ButtonFunctionName goes from byte to text.
 */
#pragma once

#include <array>
#include <cstdint>

namespace velmorant {

// The one-byte function_code of a ButtonEntry. Every code the program stores is listed here.
enum class ButtonFunction : std::uint8_t {
    // The values are part of the stored format, so they must stay fixed; gaps such as 15 and 18 to
    // 21 are numbers without an enumerator.
    Disabled = 0,
    LeftClick = 1,
    RightClick = 2,
    WheelClick = 3,
    Forward = 4,
    Backward = 5,
    DpiCycle = 6,
    DpiUp = 7,
    DpiDown = 8,
    DoubleClick = 9,
    FireButton = 10,
    ScrollUp = 11,
    ScrollDown = 12,
    TiltLeft = 13,
    TiltRight = 14,
    Shortcut = 16,
    Macro = 17,
    EasyAim = 22,
    LedLoop = 23,
    Cut = 32,
    Copy = 33,
    Paste = 34,
    Open = 35,
    Save = 36,
    Find = 37,
    Redo = 38,
    Undo = 39,
    SelectAll = 40,
    Print = 41,
    CloseWindow = 42,
    SwapWindows = 43,
    ShowDesktop = 44,
    RunCommand = 45,
    LockPc = 46,
    ScreenCapture = 50,
    TaskView = 51,
    ProfileCycle = 54,
    ProfileUp = 55,
    ProfileDown = 56,
    Code57 = 57, // no name; the default of entry 4
    MediaPlayer = 64,
    PlayPause = 65,
    MediaStop = 66,
    PreviousTrack = 67,
    NextTrack = 68,
    VolumeUp = 69,
    VolumeDown = 70,
    Mute = 71,
    BrowserHome = 80,
    BrowserFavourites = 81,
    BrowserForward = 82,
    BrowserBackward = 83,
    BrowserStop = 84,
    BrowserRefresh = 85,
    BrowserSearch = 86,
    Email = 87,
    Calculator = 88,
    MyComputer = 89,
};

// An enum class does not convert to an integer by itself, hence the cast; Macro gives 17.
constexpr std::uint8_t Code(ButtonFunction function)
{
    return static_cast<std::uint8_t>(function);
}

// Default function of the 18 buttons, entry 0 first.
inline constexpr std::array<ButtonFunction, 18> kDefaultButtonFunctions = {
    ButtonFunction::LeftClick, ButtonFunction::RightClick, ButtonFunction::WheelClick,
    ButtonFunction::DpiCycle,  ButtonFunction::Code57,     ButtonFunction::Disabled,
    ButtonFunction::Forward,   ButtonFunction::Backward,   ButtonFunction::Disabled,
    ButtonFunction::Disabled,  ButtonFunction::Disabled,   ButtonFunction::Disabled,
    ButtonFunction::Disabled,  ButtonFunction::Disabled,   ButtonFunction::Disabled,
    ButtonFunction::Disabled,  ButtonFunction::ScrollUp,   ButtonFunction::ScrollDown,
};

} // namespace velmorant
