#pragma once

#include "keys/keyboard_layout.h"

#include <cstdint>

namespace velmorant {

// What one input-hook message becomes in a macro, before its delay is known.
struct HookMacroEvent {
    std::uint8_t key_code;
    std::uint8_t action;

    bool operator==(const HookMacroEvent&) const = default;
};

// Mouse-button messages give the button's code; anything else is a virtual key, pressed when
// lparam is 0, whose HID usage (0 when it has none) becomes the code.
HookMacroEvent MacroEventFromHook(std::uintptr_t wparam, std::intptr_t lparam,
                                  const KeyboardLayout& layout);

} // namespace velmorant
