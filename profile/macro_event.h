#pragma once

#include "profile/little_endian.h"

#include <cstdint>

namespace velmorant {

// Mouse buttons share the key_code byte with HID keyboard usages.
enum MacroKeyCode : std::uint8_t {
    kMacroLeftButton = 241,
    kMacroRightButton = 242,
    kMacroMiddleButton = 243,
    kMacroBackwardButton = 244,
    kMacroForwardButton = 245,
};

enum MacroAction : std::uint8_t {
    kMacroPressed = 1,
    kMacroReleased = 2,
};

// One macro step; the same 4 bytes in profile button entries, macro.data and *.macro files.
struct MacroEvent {
    std::uint8_t key_code;
    std::uint8_t action;
    LeUint16 delay_ms;
};

static_assert(sizeof(MacroEvent) == 4 && alignof(MacroEvent) == 1);

inline constexpr int kMaxMacroEvents = 46;

} // namespace velmorant
