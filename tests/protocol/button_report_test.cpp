/*
 * Checks how BuildButtonReport encodes a profile's buttons and that the function table behind it
 * has no duplicate codes. The report is 59 bytes: three header bytes, one triple for each of 18
 * buttons, and a two-byte checksum with the high byte first. The first test fixes the whole
 * default report; the others change single entries and look at the triple and checksum that follow
 * from it.
 */
#include "profile/button_function.h"
#include "protocol/button_function_table.h"
#include "protocol/button_report.h"
#include "tests/protocol/report_bytes.h"
#include "tests/support/new_profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace velmorant {
namespace {

using testing::Bytes;
using testing::DefaultProfile;
using testing::Slice;

TEST(ButtonFunctionTable, HasOneRowPerCode)
{
    std::set<std::uint8_t> codes;
    // insert returns false in second for a code already in the set, so a duplicate row is named in
    // the failure.
    for (const FunctionRow& row : kFunctionTable)
        EXPECT_TRUE(codes.insert(row.code).second) << "code " << int{row.code} << " twice";
    // Task view is a known function without a row, which is why it is encoded as three zeros
    // below.
    EXPECT_EQ(codes.count(Code(ButtonFunction::TaskView)), 0u);
}

TEST(ButtonReport, DefaultProfile)
{
    // The checksum adds the triples and leaves out the header: 2 + 3 + 4 + 13 + 60 + 1 + 6 + 5,
    // eight more entries of 1, then 9 + 10, makes 121.
    const auto profile = DefaultProfile();
    // clang-format off
    EXPECT_EQ(Bytes(BuildButtonReport(*profile)),
              (std::vector<std::uint8_t>{
                  0x08, 0x3B, 0x01,
                  0x02, 0x00, 0x00, // left click
                  0x03, 0x00, 0x00, // right click
                  0x04, 0x00, 0x00, // wheel click
                  0x0D, 0x00, 0x00, // DPI cycle
                  0x3C, 0x00, 0x00, // code 57
                  0x01, 0x00, 0x00, // off
                  0x06, 0x00, 0x00, // forward
                  0x05, 0x00, 0x00, // backward
                  0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00,
                  0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00,
                  0x09, 0x00, 0x00, // scroll up
                  0x0A, 0x00, 0x00, // scroll down
                  0x00, 0x79}));    // checksum 121
    // clang-format on
}

TEST(ButtonReport, FunctionBytesOfOneEntry)
{
    struct Case {
        std::string name;
        int entry;
        std::function<void(ButtonEntry&)> edit;
        std::vector<std::uint8_t> triple;
        std::vector<std::uint8_t> checksum; // the default's 121 with this entry's triple replaced
    };
    // A macro's third byte is the entry index plus one. On entry 4, whose default is 60, the sum
    // becomes 121 - 60 + 18 + 5 = 84, or 0x54. A code without a row gives zeros, so an entry that
    // was off takes the sum from 121 to 120.
    const std::vector<Case> cases = {
        {"Ctrl+Shift+A as a shortcut",
         2,
         [](ButtonEntry& e) {
             // The modifiers are joined into the second byte and the key is the third: 17 + 3 + 4
             // replaces the default 4, so 121 - 4 + 24 = 141, or 0x8D.
             e.function_code = Code(ButtonFunction::Shortcut);
             e.shortcut_modifiers = kModifierCtrl | kModifierShift;
             e.shortcut_key = 0x04;
         },
         {0x11, 0x03, 0x04},
         {0x00, 0x8D}},
        {"a macro carries its button number",
         4,
         [](ButtonEntry& e) { e.function_code = Code(ButtonFunction::Macro); },
         {0x12, 0x00, 0x05},
         {0x00, 0x54}},
        {"a macro on the last button",
         17,
         [](ButtonEntry& e) { e.function_code = Code(ButtonFunction::Macro); },
         {0x12, 0x00, 0x12},
         {0x00, 0x93}},
        {"task view has no row",
         5,
         [](ButtonEntry& e) { e.function_code = Code(ButtonFunction::TaskView); },
         {0, 0, 0},
         {0x00, 0x78}},
        {"an unknown code has no row",
         8,
         [](ButtonEntry& e) { e.function_code = 200; },
         {0, 0, 0},
         {0x00, 0x78}},
        {"close window is Alt+F4",
         9,
         [](ButtonEntry& e) { e.function_code = Code(ButtonFunction::CloseWindow); },
         {0x11, 0x04, 0x3D},
         {0x00, 0xCA}},
        {"screen capture is Windows+Shift+S",
         10,
         [](ButtonEntry& e) { e.function_code = Code(ButtonFunction::ScreenCapture); },
         {0x11, 0x0A, 0x16},
         {0x00, 0xA9}},
        {"easy aim",
         11,
         [](ButtonEntry& e) { e.function_code = Code(ButtonFunction::EasyAim); },
         {0x10, 0x00, 0x03},
         {0x00, 0x8B}},
        {"a code never stored still has its row",
         12,
         [](ButtonEntry& e) { e.function_code = 115; },
         {0x14, 0x00, 0x00},
         {0x00, 0x8C}},
        {"a fixed shortcut ignores the entry's key",
         0,
         [](ButtonEntry& e) {
             // The key and modifiers are filled with values that would show in the triple if they
             // were read. The row's own 0x01 and 0x1B must win: 121 - 2 + 17 + 1 + 27 = 164, or
             // 0xA4.
             e.function_code = Code(ButtonFunction::Cut);
             e.shortcut_key = 0x55;
             e.shortcut_modifiers = 0x0F;
         },
         {0x11, 0x01, 0x1B},
         {0x00, 0xA4}},
    };
    for (const Case& test : cases) {
        // A fresh profile for each case, since the expected checksums assume that all other
        // entries hold their defaults.
        auto profile = DefaultProfile();
        test.edit(profile->buttons[test.entry]);
        const ButtonReport report = BuildButtonReport(*profile);
        // Entry 17, the last one sent, starts at byte 54 and ends right before the checksum at 57.
        EXPECT_EQ(Slice(report, 3 + 3 * static_cast<std::size_t>(test.entry), 3), test.triple)
            << test.name;
        EXPECT_EQ(Slice(report, 57, 2), test.checksum) << test.name;
    }
}

TEST(ButtonReport, EntriesBeyondTheEighteenButtonsAreNotSent)
{
    const auto reference = DefaultProfile();
    auto profile = DefaultProfile();
    // Index 17 is the last that is sent. The profile stores more entries, and these must reach
    // neither the triples nor the checksum.
    profile->buttons[18].function_code = Code(ButtonFunction::LeftClick);
    profile->buttons[23].function_code = Code(ButtonFunction::Macro);
    EXPECT_EQ(BuildButtonReport(*profile), BuildButtonReport(*reference));
}

} // namespace
} // namespace velmorant
