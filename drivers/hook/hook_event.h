#pragma once

#include <cstdint>
#include <optional>

namespace velmorant {

// The wParam and lParam of one MSG_HOOK_EVENT.
struct HookEvent {
    std::uintptr_t wparam;
    std::intptr_t lparam;

    bool operator==(const HookEvent&) const = default;
};

// A key goes out as its virtual key, with lParam 0 for down and 1 for up.
HookEvent KeyHookEvent(std::uint32_t virtual_key, bool pressed);

// A press or release of X pointer button `button` as the mouse message a Windows hook would
// report. Nothing for a button without one and for the release of a wheel step, which has none.
std::optional<HookEvent> ButtonHookEvent(std::uint32_t button, bool pressed);

// X reports wheel steps as presses of buttons 4 to 7.
bool IsWheelButton(std::uint32_t button);

} // namespace velmorant
