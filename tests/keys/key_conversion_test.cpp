#include "keys/key_conversion.h"

#include "tests/keys/fake_keyboard_layout.h"

#include <gtest/gtest.h>

namespace velmorant {
namespace {

// A French-like layout: A and Q swapped, and Print Screen claiming a letter's scan code to show
// that keys outside the positional range never look at the scan code.
const FakeKeyboardLayout kLayout({
    {0x41, 0x10, u"a"},
    {0x51, 0x1E, u"q"},
    {0x70, 0x3B, u""},
    {0x2C, 0x1E, u""},
    {0xA0, 0x2A, u""},
});

struct UsageCase {
    std::uint32_t virtual_key;
    UsageLookup expected;
};

TEST(UsageFromVirtualKey, FollowsThePositionForTheMainBlockAndTheCodeElsewhere)
{
    const UsageCase cases[] = {
        {0x41, {true, 0x14}}, // A sits where a US keyboard has Q
        {0x51, {true, 0x04}}, {0x70, {true, 0x3A}}, // F1
        {0x2C, {true, 0x46}}, // Print Screen: usage 0x46 is past the positional range
        {0xA0, {true, 0xE1}}, // left Shift
        {0x5B, {true, 0xE3}}, // left Windows, without any key on the layout
        {0xF8, {true, 0xF8}}, // the last row
        {0x10, {false, 0}}, // generic Shift has no row
        {0x12, {false, 0}},   {0x00, {false, 0}},   {0xE2, {false, 0}}, {0x1FF, {false, 0}},
    };
    for (const UsageCase& test : cases) {
        SCOPED_TRACE(test.virtual_key);
        EXPECT_EQ(UsageFromVirtualKey(test.virtual_key, kLayout), test.expected);
    }
}

TEST(UsageFromVirtualKey, KeyMissingFromTheLayoutKeepsTheUsageOfItsRow)
{
    // Scan code 0 must not be searched for: the first such row is Print Screen.
    EXPECT_EQ(UsageFromVirtualKey(0x5A, kLayout), (UsageLookup{true, 0x1D}));
    EXPECT_EQ(UsageFromVirtualKey(0xDF, kLayout), (UsageLookup{true, 0x38}));
}

} // namespace
} // namespace velmorant
