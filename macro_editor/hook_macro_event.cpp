/*
 * Turns a message of the input hook into a macro code and action. The table of mouse messages is
 * searched first, and what it does not hold is looked up as a virtual key on the given layout.
 */
#include "macro_editor/hook_macro_event.h"

#include "keys/key_conversion.h"
#include "profile/macro_event.h"

namespace velmorant {

namespace {

// The mouse messages of the hook; the extra buttons also need their lparam to say which.
struct ButtonMessage {
    std::uintptr_t wparam;
    std::intptr_t lparam; // -1: any
    HookMacroEvent event;
};

constexpr ButtonMessage kButtonMessages[] = {
    {0x0201, -1, {kMacroLeftButton, kMacroPressed}},
    {0x0202, -1, {kMacroLeftButton, kMacroReleased}},
    {0x0204, -1, {kMacroRightButton, kMacroPressed}},
    {0x0205, -1, {kMacroRightButton, kMacroReleased}},
    {0x0207, -1, {kMacroMiddleButton, kMacroPressed}},
    {0x0208, -1, {kMacroMiddleButton, kMacroReleased}},
    {0x020B, 2, {kMacroBackwardButton, kMacroPressed}},
    {0x020B, 1, {kMacroForwardButton, kMacroPressed}},
    {0x020C, 2, {kMacroBackwardButton, kMacroReleased}},
    {0x020C, 1, {kMacroForwardButton, kMacroReleased}},
};

} // namespace

HookMacroEvent MacroEventFromHook(std::uintptr_t wparam, std::intptr_t lparam,
                                  const KeyboardLayout& layout)
{
    // Virtual keys lie below 0x100 and the mouse messages above 0x200, so the two cannot be
    // confused. A wparam of 0x020B with lparam 2 skips the rows before it and gives the backward
    // button, pressed.
    for (const ButtonMessage& message : kButtonMessages)
        if (message.wparam == wparam && (message.lparam < 0 || message.lparam == lparam))
            return message.event;
    const UsageLookup usage = UsageFromVirtualKey(static_cast<std::uint32_t>(wparam), layout);
    return {usage.usage, lparam == 0 ? kMacroPressed : kMacroReleased};
}

} // namespace velmorant
