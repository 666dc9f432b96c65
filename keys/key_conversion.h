#pragma once

#include "keys/keyboard_layout.h"

#include <cstdint>

namespace velmorant {

struct UsageLookup {
    bool found;
    std::uint8_t usage; // 0 when not found

    bool operator==(const UsageLookup&) const = default;
};

// The HID keyboard usage of a virtual key: by key position for the keys of the main block and
// F1..F12, so that the key in the US A position gives 0x04 on every layout; by virtual key for
// the others. The generic modifiers 0x10..0x12 are not found.
UsageLookup UsageFromVirtualKey(std::uint32_t virtual_key, const KeyboardLayout& layout);

} // namespace velmorant
