#pragma once

#include <cstdint>
#include <span>

namespace velmorant {

// One physical key: its X keycode (the Linux input code + 8, what XKB keymaps and raw X key
// events use), its PC scan code set 1 (0xE0 in the high byte for E0-prefixed keys) and the
// Windows virtual key of that position on a US keyboard.
struct KeyPosition {
    std::uint16_t keycode;
    std::uint16_t scan_code;
    std::uint8_t virtual_key;
    // Letters, digits and punctuation: a Windows layout names these keys by the character they
    // produce, so their virtual key depends on the layout.
    bool named_by_character;
};

// Main block first, so that a search by virtual key finds Enter before the keypad's Enter.
std::span<const KeyPosition> KeyPositions();

const KeyPosition* KeyPositionFromKeycode(std::uint32_t keycode);
const KeyPosition* KeyPositionFromScanCode(std::uint16_t scan_code);

} // namespace velmorant
