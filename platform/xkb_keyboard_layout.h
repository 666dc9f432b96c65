#pragma once

#include "keys/keyboard_layout.h"
#include "platform/keyboard_layout_names.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmorant {

// A keyboard layout compiled by libxkbcommon, with the virtual keys a Windows layout of the same
// kind would give its keys. It reads one layout group (the active one of the X server, else the
// first) and keeps no connection or keymap once built.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    // Nothing when XKB cannot build the layout: an unknown layout or variant, or names with
    // characters that no XKB name has.
    static std::unique_ptr<XkbKeyboardLayout> FromNames(const KeyboardLayoutNames& names);

    // The layout of the running X server; without one, the system's keyboard configuration,
    // else "us". Nothing only when not even "us" can be built.
    static std::unique_ptr<XkbKeyboardLayout> Active();

    std::uint16_t ScanCodeFromVirtualKey(std::uint32_t virtual_key) const override;
    std::uint32_t VirtualKeyFromScanCode(std::uint16_t scan_code) const override;
    std::u16string CharactersOfKey(std::uint32_t virtual_key,
                                   std::uint16_t scan_code) const override;

    // The virtual key of an X keycode (Linux input code + 8), 0 for a key without one: what the
    // input hook reports for a raw key event.
    std::uint32_t VirtualKeyFromKeycode(std::uint32_t keycode) const;

    struct Key {
        std::uint16_t scan_code;
        std::uint8_t virtual_key;
        std::u16string characters;
    };

    // keys: one for each entry of KeyPositions(), in that order.
    explicit XkbKeyboardLayout(std::vector<Key> keys);

private:
    const Key* FindByVirtualKey(std::uint32_t virtual_key) const;
    const Key* FindByScanCode(std::uint16_t scan_code) const;

    std::vector<Key> keys_;
};

} // namespace velmorant
