#include "drivers/hook/hook_event.h"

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
    {1, 0x0201, 0x0202, 0},               // left
    {2, 0x0207, 0x0208, 0},               // middle
    {3, 0x0204, 0x0205, 0},               // right
    {4, 0x020A, 0, kWheelDelta},          // wheel away
    {5, 0x020A, 0, -kWheelDelta},         // wheel towards
    {6, 0x020E, 0, -kWheelDelta},         // wheel left
    {7, 0x020E, 0, kWheelDelta},          // wheel right
    {8, 0x020B, 0x020C, kBackwardButton}, // backward
    {9, 0x020B, 0x020C, kForwardButton},  // forward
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
