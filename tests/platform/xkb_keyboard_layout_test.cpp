#include "platform/xkb_keyboard_layout.h"

#include "keys/key_conversion.h"
#include "keys/key_names.h"
#include "keys/key_table.h"

#include <gtest/gtest.h>

#include <map>

namespace velmorant {
namespace {

// Real layouts from xkb-data, each built once.
const XkbKeyboardLayout& Layout(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<XkbKeyboardLayout>> layouts;
    auto& layout = layouts[name];
    if (!layout) {
        const auto names = ParseLayoutArgument(name);
        layout = XkbKeyboardLayout::FromNames(*names);
    }
    if (!layout)
        throw std::runtime_error("xkb-data has no layout " + name);
    return *layout;
}

const TextLookup kText = [](std::string_view key) {
    return u"[" + std::u16string(key.begin(), key.end()) + u"]";
};

struct UsageCase {
    std::string layout;
    std::uint32_t virtual_key;
    UsageLookup expected;
};

TEST(XkbKeyboardLayout, UsageFromVirtualKeyFollowsTheKeyPosition)
{
    const UsageCase cases[] = {
        {"us", 0x41, {true, 0x04}}, {"fr", 0x41, {true, 0x14}}, // A in the US Q position
        {"fr", 0x51, {true, 0x04}}, {"fr", 0x4D, {true, 0x33}}, // M in the US ; position
        {"fr", 0x31, {true, 0x1E}}, // the digit row types & é " ... and the digits with Shift
        {"fr", 0xBC, {true, 0x10}}, // the comma in the US M position
        {"de", 0x5A, {true, 0x1C}}, // QWERTZ
        {"de", 0x59, {true, 0x1D}}, {"de", 0xBD, {true, 0x38}}, // minus in the US / position
        {"ru", 0x46, {true, 0x09}}, // no Latin letters: by position
        {"us", 0x10, {false, 0}},   {"de", 0xA0, {true, 0xE1}}, {"fr", 0x2C, {true, 0x46}},
        {"us", 0xDF, {true, 0x38}}, // a virtual key the layout has no key for
    };
    for (const UsageCase& test : cases) {
        SCOPED_TRACE(test.layout + " " + std::to_string(test.virtual_key));
        EXPECT_EQ(UsageFromVirtualKey(test.virtual_key, Layout(test.layout)), test.expected);
    }
}

struct NameCase {
    std::string layout;
    std::uint32_t usage;
    std::u16string expected;
};

TEST(XkbKeyboardLayout, KeyNameFromUsageShowsTheUsersKey)
{
    const NameCase cases[] = {
        {"us", 0x04, u"A"},
        {"us", 0x2F, u"["},
        {"de", 0x1C, u"Z"},
        {"de", 0x2F, u"\u00dc"}, // Ü
        {"de", 0x2E, u"\u00b4"}, // a dead acute shows its accent
        {"fr", 0x14, u"A"},
        {"fr", 0x1F, u"\u00c9"}, // É
        {"fr", 0x2F, u"^"},
        {"ru", 0x04, u"\u0424"}, // Ф
        {"de:nodeadkeys", 0x2E, u"\u00b4"},
        {"fr", 0x28, u"[key_Enter]"},
        {"de", 0x2A, u"[key_BackSpace]"},
        {"us", 0x39, u"[key_Caplk]"},
        {"us", 0x3A, u"[key_F1]"},
        {"us", 244, u"[Backward_Button]"},
        {"us", 246, u""},
    };
    for (const NameCase& test : cases) {
        SCOPED_TRACE(test.layout + " " + std::to_string(test.usage));
        EXPECT_EQ(KeyNameFromUsage(test.usage, Layout(test.layout), kText), test.expected);
    }
}

TEST(XkbKeyboardLayout, EveryTableRowComesBackOnUsLayout)
{
    const XkbKeyboardLayout& us = Layout("us");
    for (const KeyTableRow& row : KeyTable) {
        SCOPED_TRACE(row.virtual_key);
        EXPECT_EQ(UsageFromVirtualKey(row.virtual_key, us), (UsageLookup{true, row.usage}));
        // 0xDF shares the position of 0xBF in the table and has no key on a US keyboard.
        if (row.scan_code != 0 && row.virtual_key != 0xDF) {
            EXPECT_EQ(us.ScanCodeFromVirtualKey(row.virtual_key), row.scan_code);
        }
        // The keys of Japanese keyboards (0xF0..) have no name.
        if (row.usage < 0xF0) {
            EXPECT_FALSE(KeyNameFromUsage(row.usage, us, kText).empty());
        }
    }
}

TEST(XkbKeyboardLayout, EveryVirtualKeyBelongsToOneKey)
{
    for (const char* name : {"us", "fr", "de", "ru", "gb", "ch", "be", "cz"}) {
        SCOPED_TRACE(name);
        const XkbKeyboardLayout& layout = Layout(name);
        for (std::uint32_t virtual_key = 1; virtual_key <= 0xFF; ++virtual_key) {
            const std::uint16_t scan_code = layout.ScanCodeFromVirtualKey(virtual_key);
            const bool generic_modifier = virtual_key >= 0x10 && virtual_key <= 0x12;
            if (scan_code != 0 && !generic_modifier) {
                EXPECT_EQ(layout.VirtualKeyFromScanCode(scan_code), virtual_key) << virtual_key;
            }
        }
    }
}

struct KeycodeCase {
    std::string layout;
    std::uint32_t keycode;
    std::uint32_t virtual_key;
};

TEST(XkbKeyboardLayout, VirtualKeyFromKeycodeServesRawKeyEvents)
{
    const KeycodeCase cases[] = {
        {"us", 24, 0x51}, // Q position
        {"fr", 24, 0x41},  {"fr", 10, 0x31}, // digit row
        {"us", 9, 0x1B}, // Esc
        {"us", 50, 0xA0}, // left Shift
        {"us", 62, 0xA1}, // right Shift
        {"us", 105, 0xA3}, // right Ctrl
        {"de", 108, 0xA5}, // right Alt, AltGr on this layout
        {"us", 104, 0x0D}, // keypad Enter
        {"us", 113, 0x25}, // Left
        {"us", 127, 0x13}, // Pause
        {"us", 133, 0x5B}, // left Windows
        {"us", 255, 0},    {"us", 0, 0},
    };
    for (const KeycodeCase& test : cases) {
        SCOPED_TRACE(test.layout + " " + std::to_string(test.keycode));
        EXPECT_EQ(Layout(test.layout).VirtualKeyFromKeycode(test.keycode), test.virtual_key);
    }
}

TEST(XkbKeyboardLayout, GenericModifiersHaveTheScanCodeOfTheLeftKey)
{
    const XkbKeyboardLayout& us = Layout("us");
    EXPECT_EQ(us.ScanCodeFromVirtualKey(0x10), 0x2A);
    EXPECT_EQ(us.ScanCodeFromVirtualKey(0x11), 0x1D);
    EXPECT_EQ(us.ScanCodeFromVirtualKey(0x12), 0x38);
    EXPECT_EQ(us.ScanCodeFromVirtualKey(0xA3), 0xE01D);
    EXPECT_EQ(us.VirtualKeyFromScanCode(0xE01D), 0xA3u);
}

TEST(XkbKeyboardLayout, RefusesUnknownOrUnsafeNames)
{
    for (const char* name : {"xx", "fr:nosuchvariant", "../us", "us/../../fr", "us\"", "us:a b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(XkbKeyboardLayout::FromNames(*ParseLayoutArgument(name)), nullptr);
    }
    EXPECT_EQ(XkbKeyboardLayout::FromNames({.layout = "us", .options = "../x"}), nullptr);
}

TEST(XkbKeyboardLayout, ActiveLayoutIsAlwaysThere)
{
    EXPECT_NE(XkbKeyboardLayout::Active(), nullptr);
}

} // namespace
} // namespace velmorant
