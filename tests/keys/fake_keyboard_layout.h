/*
 * Answers layout questions from a fixed list of keys, so tests can state the scan codes and
 * characters they rely on. The lookups walk keys_ from the front and stop at the first match,
 * which makes the order of the list matter when two keys share a code.
 */
#pragma once

#include "keys/keyboard_layout.h"

#include <string>
#include <vector>

namespace velmorant {

// A layout given as a short list of keys; every key it lacks has scan code 0 and no characters.
class FakeKeyboardLayout final : public KeyboardLayout {
public:
    struct Key {
        std::uint32_t virtual_key;
        std::uint16_t scan_code;
        std::u16string characters;
    };

    explicit FakeKeyboardLayout(std::vector<Key> keys) : keys_(std::move(keys)) {}

    std::uint16_t ScanCodeFromVirtualKey(std::uint32_t virtual_key) const override
    {
        for (const Key& key : keys_) {
            if (key.virtual_key == virtual_key)
                return key.scan_code;
        }
        return 0;
    }

    std::uint32_t VirtualKeyFromScanCode(std::uint16_t scan_code) const override
    {
        // With {0x51, 0x1E} listed before {0x2C, 0x1E}, scan code 0x1E gives 0x51.
        for (const Key& key : keys_) {
            if (key.scan_code == scan_code)
                return key.virtual_key;
        }
        return 0;
    }

    // The scan code is ignored; the virtual key alone decides.
    std::u16string CharactersOfKey(std::uint32_t virtual_key, std::uint16_t) const override
    {
        for (const Key& key : keys_) {
            if (key.virtual_key == virtual_key)
                return key.characters;
        }
        return {};
    }

private:
    std::vector<Key> keys_;
};

} // namespace velmorant
