#pragma once

#include <cstdint>
#include <string>

namespace velmorant {

// The user's keyboard layout as key conversion and key naming see it. Virtual-key codes are the
// Windows values; scan codes are PC scan code set 1, with 0xE0 in the high byte for the keys that
// send an E0 prefix (0xE11D for Pause).
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // The scan code of the key that produces virtual_key, or 0 when no key of the layout does.
    virtual std::uint16_t ScanCodeFromVirtualKey(std::uint32_t virtual_key) const = 0;

    // The virtual key of the key at scan_code, telling left and right modifiers apart (0xA0, not
    // 0x10, for the left Shift), or 0 when there is no such key.
    virtual std::uint32_t VirtualKeyFromScanCode(std::uint16_t scan_code) const = 0;

    // The characters that the key produces with no modifier and no lock key, empty when it
    // produces none. scan_code may be 0; the key is then found by its virtual key.
    virtual std::u16string CharactersOfKey(std::uint32_t virtual_key,
                                           std::uint16_t scan_code) const = 0;
};

} // namespace velmorant
