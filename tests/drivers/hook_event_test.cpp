#include "drivers/hook/hook_event.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmorant {
namespace {

struct ButtonCase {
    std::uint32_t button;
    bool pressed;
    std::optional<HookEvent> event;
};

// X numbers the buttons 1 left, 2 middle, 3 right, 4..7 wheel, 8 back, 9 forward; the extra
// buttons' lParam is what the recorder turns into 244 (backward, 2) and 245 (forward, 1).
TEST(HookEvent, XButtonsBecomeTheMouseMessagesTheRecorderReads)
{
    const ButtonCase cases[] = {
        {1, true, HookEvent{0x0201, 0}},
        {1, false, HookEvent{0x0202, 0}},
        {3, true, HookEvent{0x0204, 0}},
        {3, false, HookEvent{0x0205, 0}},
        {2, true, HookEvent{0x0207, 0}},
        {2, false, HookEvent{0x0208, 0}},
        {8, true, HookEvent{0x020B, 2}},
        {8, false, HookEvent{0x020C, 2}},
        {9, true, HookEvent{0x020B, 1}},
        {9, false, HookEvent{0x020C, 1}},
        {4, true, HookEvent{0x020A, 120}},
        {5, true, HookEvent{0x020A, -120}},
        {6, true, HookEvent{0x020E, -120}},
        {7, true, HookEvent{0x020E, 120}},
        // A wheel step has no release of its own, and unknown buttons have no message.
        {4, false, std::nullopt},
        {7, false, std::nullopt},
        {0, true, std::nullopt},
        {10, true, std::nullopt},
        {10, false, std::nullopt},
    };
    for (const ButtonCase& c : cases)
        EXPECT_EQ(ButtonHookEvent(c.button, c.pressed), c.event)
            << "button " << c.button << (c.pressed ? " down" : " up");
}

} // namespace
} // namespace velmorant
