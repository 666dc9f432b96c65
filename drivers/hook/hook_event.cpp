#include "drivers/hook/hook_event.h"

#include "abi/messages.h"

#include <array>

namespace velmorant {
namespace {

constexpr std::intptr_t kKeyDown = 0;
constexpr std::intptr_t kKeyUp = 1;

// The extra buttons share one message pair; lParam tells them apart the way the recorder reads
// it: 2 is the backward button (X button 8), 1 the forward button (X button 9).
constexpr std::intptr_t kBackwardButton = 2;
constexpr std::intptr_t kForwardButton = 1;

// One wheel notch, positive away from the user and to the right.
constexpr std::intptr_t kWheelDelta = 120;

struct ButtonMessages {
    std::uint32_t button;
    std::uint32_t down;
    std::uint32_t up; // 0 for a wheel step
    std::intptr_t lparam;
};

constexpr auto kButtonMessages = std::to_array<ButtonMessages>({
    {1, WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
    {2, WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
    {3, WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
    {4, WM_MOUSEWHEEL, 0, kWheelDelta}, // away from the user
    {5, WM_MOUSEWHEEL, 0, -kWheelDelta}, // towards the user
    {6, WM_MOUSEHWHEEL, 0, -kWheelDelta}, // left
    {7, WM_MOUSEHWHEEL, 0, kWheelDelta}, // right
    {8, WM_XBUTTONDOWN, WM_XBUTTONUP, kBackwardButton},
    {9, WM_XBUTTONDOWN, WM_XBUTTONUP, kForwardButton},
});

constexpr std::uint32_t kFirstWheelButton = 4;
constexpr std::uint32_t kLastWheelButton = 7;

} // namespace

HookEvent KeyHookEvent(std::uint32_t virtual_key, bool pressed)
{
    return {virtual_key, pressed ? kKeyDown : kKeyUp};
}

std::optional<HookEvent> ButtonHookEvent(std::uint32_t button, bool pressed)
{
    for (const ButtonMessages& messages : kButtonMessages) {
        if (messages.button != button)
            continue;
        const std::uint32_t message = pressed ? messages.down : messages.up;
        if (message == 0)
            return std::nullopt;
        return HookEvent{message, messages.lparam};
    }
    return std::nullopt;
}

bool IsWheelButton(std::uint32_t button)
{
    return button >= kFirstWheelButton && button <= kLastWheelButton;
}

} // namespace velmorant
