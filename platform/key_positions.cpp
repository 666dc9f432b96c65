#include "platform/key_positions.h"

#include <array>

namespace velmorant {
namespace {

// X keycodes are the Linux input codes + 8; up to F12 the Linux code is the scan code itself.
constexpr std::uint16_t kKeycodeOffset = 8;

constexpr KeyPosition Plain(std::uint16_t scan_code, std::uint8_t virtual_key)
{
    return {static_cast<std::uint16_t>(scan_code + kKeycodeOffset), scan_code, virtual_key, false};
}

constexpr KeyPosition Typed(std::uint16_t scan_code, std::uint8_t virtual_key)
{
    return {static_cast<std::uint16_t>(scan_code + kKeycodeOffset), scan_code, virtual_key, true};
}

constexpr KeyPosition Coded(std::uint16_t linux_code, std::uint16_t scan_code,
                            std::uint8_t virtual_key)
{
    return {static_cast<std::uint16_t>(linux_code + kKeycodeOffset), scan_code, virtual_key, false};
}

// clang-format off
constexpr auto kPositions = std::to_array<KeyPosition>({
    Plain(0x01, 0x1B), // Esc
    Typed(0x02, 0x31), Typed(0x03, 0x32), Typed(0x04, 0x33), Typed(0x05, 0x34),
    Typed(0x06, 0x35), Typed(0x07, 0x36), Typed(0x08, 0x37), Typed(0x09, 0x38),
    Typed(0x0A, 0x39), Typed(0x0B, 0x30), Typed(0x0C, 0xBD), Typed(0x0D, 0xBB),
    Plain(0x0E, 0x08), // Backspace
    Plain(0x0F, 0x09), // Tab
    Typed(0x10, 0x51), Typed(0x11, 0x57), Typed(0x12, 0x45), Typed(0x13, 0x52),
    Typed(0x14, 0x54), Typed(0x15, 0x59), Typed(0x16, 0x55), Typed(0x17, 0x49),
    Typed(0x18, 0x4F), Typed(0x19, 0x50), Typed(0x1A, 0xDB), Typed(0x1B, 0xDD),
    Plain(0x1C, 0x0D), // Enter
    Plain(0x1D, 0xA2), // left Ctrl
    Typed(0x1E, 0x41), Typed(0x1F, 0x53), Typed(0x20, 0x44), Typed(0x21, 0x46),
    Typed(0x22, 0x47), Typed(0x23, 0x48), Typed(0x24, 0x4A), Typed(0x25, 0x4B),
    Typed(0x26, 0x4C), Typed(0x27, 0xBA), Typed(0x28, 0xDE), Typed(0x29, 0xC0),
    Plain(0x2A, 0xA0), // left Shift
    Typed(0x2B, 0xDC),
    Typed(0x2C, 0x5A), Typed(0x2D, 0x58), Typed(0x2E, 0x43), Typed(0x2F, 0x56),
    Typed(0x30, 0x42), Typed(0x31, 0x4E), Typed(0x32, 0x4D), Typed(0x33, 0xBC),
    Typed(0x34, 0xBE), Typed(0x35, 0xBF),
    Plain(0x36, 0xA1), // right Shift
    Plain(0x37, 0x6A), // keypad *
    Plain(0x38, 0xA4), // left Alt
    Plain(0x39, 0x20), // Space
    Plain(0x3A, 0x14), // Caps Lock
    Plain(0x3B, 0x70), Plain(0x3C, 0x71), Plain(0x3D, 0x72), Plain(0x3E, 0x73), // F1..F4
    Plain(0x3F, 0x74), Plain(0x40, 0x75), Plain(0x41, 0x76), Plain(0x42, 0x77), // F5..F8
    Plain(0x43, 0x78), Plain(0x44, 0x79),                                       // F9, F10
    Plain(0x45, 0x90), // Num Lock
    Plain(0x46, 0x91), // Scroll Lock
    // The keypad as it types with Num Lock on.
    Plain(0x47, 0x67), Plain(0x48, 0x68), Plain(0x49, 0x69), Plain(0x4A, 0x6D),
    Plain(0x4B, 0x64), Plain(0x4C, 0x65), Plain(0x4D, 0x66), Plain(0x4E, 0x6B),
    Plain(0x4F, 0x61), Plain(0x50, 0x62), Plain(0x51, 0x63), Plain(0x52, 0x60),
    Plain(0x53, 0x6E),
    Typed(0x56, 0xE2), // the extra key of ISO keyboards, left of Z
    Plain(0x57, 0x7A), Plain(0x58, 0x7B), // F11, F12
    Coded(96, 0xE01C, 0x0D),  // keypad Enter
    Coded(97, 0xE01D, 0xA3),  // right Ctrl
    Coded(98, 0xE035, 0x6F),  // keypad /
    Coded(99, 0xE037, 0x2C),  // Print Screen
    Coded(100, 0xE038, 0xA5), // right Alt
    Coded(102, 0xE047, 0x24), // Home
    Coded(103, 0xE048, 0x26), // Up
    Coded(104, 0xE049, 0x21), // Page Up
    Coded(105, 0xE04B, 0x25), // Left
    Coded(106, 0xE04D, 0x27), // Right
    Coded(107, 0xE04F, 0x23), // End
    Coded(108, 0xE050, 0x28), // Down
    Coded(109, 0xE051, 0x22), // Page Down
    Coded(110, 0xE052, 0x2D), // Insert
    Coded(111, 0xE053, 0x2E), // Delete
    Coded(113, 0xE020, 0xAD), // mute
    Coded(114, 0xE02E, 0xAE), // volume down
    Coded(115, 0xE030, 0xAF), // volume up
    Coded(119, 0xE11D, 0x13), // Pause, sent as E1 1D 45
    Coded(125, 0xE05B, 0x5B), // left Windows
    Coded(126, 0xE05C, 0x5C), // right Windows
    Coded(127, 0xE05D, 0x5D), // Applications
    Coded(128, 0xE068, 0xA9), // browser stop
    Coded(140, 0xE021, 0xB7), // calculator
    Coded(142, 0xE05F, 0x5F), // sleep
    Coded(155, 0xE06C, 0xB4), // mail
    Coded(156, 0xE066, 0xAB), // browser favourites
    Coded(157, 0xE06B, 0xB6), // my computer
    Coded(158, 0xE06A, 0xA6), // browser back
    Coded(159, 0xE069, 0xA7), // browser forward
    Coded(163, 0xE019, 0xB0), // next track
    Coded(164, 0xE022, 0xB3), // play/pause
    Coded(165, 0xE010, 0xB1), // previous track
    Coded(166, 0xE024, 0xB2), // stop
    Coded(172, 0xE032, 0xAC), // browser home
    Coded(173, 0xE067, 0xA8), // browser refresh
    Coded(183, 0x64, 0x7C), Coded(184, 0x65, 0x7D), Coded(185, 0x66, 0x7E), // F13..F15
    Coded(186, 0x67, 0x7F), Coded(187, 0x68, 0x80), Coded(188, 0x69, 0x81), // F16..F18
    Coded(189, 0x6A, 0x82), Coded(190, 0x6B, 0x83), Coded(191, 0x6C, 0x84), // F19..F21
    Coded(192, 0x6D, 0x85), Coded(193, 0x6E, 0x86), Coded(194, 0x76, 0x87), // F22..F24
    Coded(217, 0xE065, 0xAA), // browser search
    Coded(226, 0xE06D, 0xB5), // media select
});
// clang-format on

} // namespace

std::span<const KeyPosition> KeyPositions()
{
    return kPositions;
}

const KeyPosition* KeyPositionFromKeycode(std::uint32_t keycode)
{
    for (const KeyPosition& position : kPositions) {
        if (position.keycode == keycode)
            return &position;
    }
    return nullptr;
}

const KeyPosition* KeyPositionFromScanCode(std::uint16_t scan_code)
{
    if (scan_code == 0)
        return nullptr;
    for (const KeyPosition& position : kPositions) {
        if (position.scan_code == scan_code)
            return &position;
    }
    return nullptr;
}

} // namespace velmorant
