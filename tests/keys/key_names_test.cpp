#include "keys/key_names.h"

#include "tests/keys/fake_keyboard_layout.h"

#include <gtest/gtest.h>

namespace velmorant {
namespace {

const FakeKeyboardLayout kLayout({
    {0x51, 0x1E, u"q"}, // the US A position types q
    {0xDE, 0x03, u"\u00e9"}, // é, on the US 2 position
    {0xDB, 0x0C, u"\u00df"}, // ß has no single upper-case letter
    {0x0D, 0x1C, u"\r"},
    {0xBF, 0x35, u"/"},
    {0xC0, 0x29, u"\u0442"}, // Cyrillic te
});

// Brackets show that a language text was used and which key it was.
const TextLookup kText = [](std::string_view key) {
    return u"[" + std::u16string(key.begin(), key.end()) + u"]";
};

struct NameCase {
    std::uint32_t code;
    std::u16string expected;
};

TEST(KeyNameFromUsage, NamesTheMainBlockThroughTheLayoutAndTheRestByLanguageText)
{
    const NameCase cases[] = {
        {0x04, u"Q"},
        {0x1F, u"\u00c9"},
        {0x2D, u"\u00df"},
        {0x35, u"\u0422"},
        {0x38, u"/"}, // first of the two rows with this usage
        {0x28, u"[key_Enter]"}, // the layout gives virtual key 0x0D for scan code 0x1C
        {0x39, u""}, // Caps Lock: the layout has no key at its scan code
        {0x32, u""}, // a usage in the main range without a row
        {0x3A, u"[key_F1]"},
        {0x45, u"[key_F12]"},
        {0x64, u"[key_\\]"},
        {0x66, u""},
        {0x82, u"[Sleep]"},
        {0xDD, u"[`]"},
        {0xE0, u"[key_LCtrl]"},
        {0xE7, u"[key_RWin]"},
        {0xE8, u""},
        {0xF0, u""},
        {0xF1, u"[L_Button]"},
        {0xF4, u"[Backward_Button]"},
        {0xF5, u"[Forward_Button]"},
        {0xF6, u""},
        {0x00, u""},
    };
    for (const NameCase& test : cases) {
        SCOPED_TRACE(test.code);
        EXPECT_EQ(KeyNameFromUsage(test.code, kLayout, kText), test.expected);
    }
}

TEST(KeyNameFromVirtualKey, UsesTheNameTableBeforeTheLayout)
{
    const NameCase cases[] = {
        {0x0D, u"[key_Enter]"},
        {0x10, u"[key_LShift]"},
        {0x2A, u"[key_Print Scr]"},
        {0x6C, u"[key_Num_Enter]"},
        {0x7B, u"[key_F12]"},
        {0xA5, u"[key_RAlt]"},
        {0xF0, u"[key_Caplk]"},
        {0x51, u"Q"},
        {0xDE, u"\u00c9"},
        {0x41, u""}, // no key of the layout produces it
        {0x00, u""},
    };
    for (const NameCase& test : cases) {
        SCOPED_TRACE(test.code);
        EXPECT_EQ(KeyNameFromVirtualKey(test.code, kLayout, kText), test.expected);
    }
}

} // namespace
} // namespace velmorant
