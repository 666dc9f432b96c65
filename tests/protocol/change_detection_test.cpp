/*
 * Checks DetectChanges, which compares two profiles and flags the report groups that differ, and
 * CopyGroups, which copies flagged groups from one profile to another. The two must agree on where
 * each group begins and ends: a field that is detected but not copied would stay pending for good.
 * The first tests edit one field at a time and compare the complete set of flags; the last one
 * copies a group and checks which flags remain.
 */
#include "protocol/change_detection.h"
#include "tests/support/new_profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace velmorant {
namespace {

using testing::DefaultProfile;

// Flags with only this entry's macro set. The index is not checked and must be below kButtonCount.
std::array<bool, kButtonCount> MacroOf(int entry)
{
    std::array<bool, kButtonCount> flags{};
    flags[static_cast<std::size_t>(entry)] = true;
    return flags;
}

TEST(ChangeDetection, EachFieldMarksItsGroup)
{
    struct Case {
        std::string name;
        std::function<void(ProfileData&)> edit;
        // Flags left out of the initialiser are false, and the whole value is compared, so a case
        // also fails when an edit raises one flag too many.
        ChangeFlags expected;
    };
    // Macro fields lie inside the button area, so a macro change raises both flags, while a macro
    // name raises only the button flag. The macro flag ignores the entry's function: entry 2 is a
    // wheel click by default and is still flagged. A dpi_x of 16 + 256 has the same low byte as
    // 16, so comparing low bytes alone would miss it.
    const std::vector<Case> cases = {
        {"nothing", [](ProfileData&) {}, {}},
        {"move_mode", [](ProfileData& p) { p.move_mode = 1; }, {}},
        {"profile_name", [](ProfileData& p) { p.profile_name.set(u"Other"); }, {}},
        {"spare_colors",
         [](ProfileData& p) {
             // Spare colours are stored in the profile but belong to no group, so no flag is
             // expected.
             p.spare_colors[3] = Colour{1, 1, 1};
         },
         {}},
        {"reserved_value_1", [](ProfileData& p) { p.reserved_value_1 = 0; }, {}},
        {"dpi_stage", [](ProfileData& p) { p.dpi_stage = 4; }, {.sensor = true}},
        {"lift_off_distance", [](ProfileData& p) { p.lift_off_distance = 1; }, {.sensor = true}},
        {"sensor_reserved_2", [](ProfileData& p) { p.sensor_reserved_2 = 1; }, {.sensor = true}},
        {"dpi_y", [](ProfileData& p) { p.dpi_y[7] = 1; }, {.sensor = true}},
        {"dpi_enabled", [](ProfileData& p) { p.dpi_enabled[7] = 1; }, {.sensor = true}},
        {"high byte of dpi_x", [](ProfileData& p) { p.dpi_x[0] = 16 + 256; }, {.sensor = true}},
        {"zero byte of a DPI colour",
         [](ProfileData& p) { p.dpi_colors[2].zero = 1; },
         {.sensor = true}},
        {"angle_snap", [](ProfileData& p) { p.angle_snap = 1; }, {.sensor = true}},
        {"light_mode_ble", [](ProfileData& p) { p.light_mode_ble = 0; }, {.light = true}},
        {"key_debounce", [](ProfileData& p) { p.key_debounce = 9; }, {.light = true}},
        {"light_color",
         [](ProfileData& p) {
             p.light_color = Colour{1, 2, 3};
         },
         {.light = true}},
        {"light_off_timer", [](ProfileData& p) { p.light_off_timer = 2; }, {.light = true}},
        {"polling_rate", [](ProfileData& p) { p.polling_rate = 0; }, {.polling = true}},
        {"function_code", [](ProfileData& p) { p.buttons[0].function_code = 5; }, {.button = true}},
        {"macro_name alone",
         [](ProfileData& p) { p.buttons[5].macro_name.set(u"m"); },
         {.button = true}},
        {"an entry beyond the eighteen buttons",
         [](ProfileData& p) { p.buttons[20].shortcut_key = 1; },
         {.button = true}},
        {"a macro step",
         [](ProfileData& p) { p.buttons[2].macro_events[45].delay_ms = 1; },
         {.button = true, .macro = MacroOf(2)}},
        {"macro_event_count alone",
         [](ProfileData& p) { p.buttons[3].macro_event_count = 1; },
         {.button = true, .macro = MacroOf(3)}},
        {"macro_repeat_mode",
         [](ProfileData& p) { p.buttons[17].macro_repeat_mode = 2; },
         {.button = true, .macro = MacroOf(17)}},
        {"macro_repeat_count",
         [](ProfileData& p) { p.buttons[0].macro_repeat_count = 2; },
         {.button = true, .macro = MacroOf(0)}},
        {"the zero bytes after macro_reserved",
         [](ProfileData& p) { p.buttons[9].zero_1085[2] = 1; },
         {.button = true, .macro = MacroOf(9)}},
    };
    for (const Case& test : cases) {
        // Both sides are built anew for each case, so the edit is the only difference between
        // them.
        const auto applied = DefaultProfile();
        auto current = DefaultProfile();
        test.edit(*current);
        EXPECT_EQ(DetectChanges(*current, *applied), test.expected) << test.name;
    }
}

TEST(ChangeDetection, DeletingTheLastStepOfAMacroIsAChange)
{
    // The editor leaves the deleted step's bytes in place and lowers only the count.
    const auto applied = DefaultProfile();
    ButtonEntry& entry = applied->buttons[6];
    entry.function_code = 17;
    entry.macro_event_count = 2;
    entry.macro_events[0] = MacroEvent{0x04, kMacroPressed, 100};
    entry.macro_events[1] = MacroEvent{0x04, kMacroReleased, 100};
    // Copied after the steps are in place, so both sides hold the same step bytes and the count
    // alone can raise the flag.
    auto current = std::make_unique<ProfileData>(*applied);
    current->buttons[6].macro_event_count = 1;

    EXPECT_TRUE(DetectChanges(*current, *applied).macro[6]);
}

TEST(ChangeDetection, AllSetsEveryFlag)
{
    const ChangeFlags all = ChangeFlags::All();
    EXPECT_TRUE(all.sensor && all.light && all.polling && all.button);
    // Checked one by one, as a full apply relies on the flag of each button's macro.
    for (bool macro : all.macro)
        EXPECT_TRUE(macro);
}

// Copying a group settles exactly the flags that group's fields raise: the button area holds the
// macros too, a macro only its own fields.
TEST(ChangeDetection, CopyingAGroupSettlesExactlyItsFlags)
{
    ProfileData other = *DefaultProfile();
    // Overwrites the whole default, so that each group differs from a default profile and all
    // flags are raised before anything is copied.
    std::memset(&other, 0x5A, sizeof other);
    // Takes the flags by value and returns the altered copy, so a case can be written as all flags
    // but one.
    const auto without = [](ChangeFlags flags, const std::function<void(ChangeFlags&)>& clear) {
        clear(flags);
        return flags;
    };
    struct Case {
        std::string name;
        ChangeFlags copied;
        ChangeFlags still_differing;
    };
    // The button case expects button and all macro flags to be cleared, written by position with
    // button fourth. Copying macro 3 clears only its own flag: the rest of the button area still
    // differs, so button stays raised.
    const std::vector<Case> cases = {
        {"sensor",
         {.sensor = true},
         without(ChangeFlags::All(), [](auto& f) { f.sensor = false; })},
        {"light", {.light = true}, without(ChangeFlags::All(), [](auto& f) { f.light = false; })},
        {"polling",
         {.polling = true},
         without(ChangeFlags::All(), [](auto& f) { f.polling = false; })},
        {"buttons with their macros", {.button = true}, {true, true, true, false, {}}},
        {"macro 3",
         {.macro = MacroOf(3)},
         without(ChangeFlags::All(), [](auto& f) { f.macro[3] = false; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileData copy = *DefaultProfile();
        // Copies from other into the default copy. The comparison below uses the same two, so the
        // flags left are exactly what was not copied.
        CopyGroups(c.copied, other, copy);
        EXPECT_EQ(DetectChanges(other, copy), c.still_differing);
    }
}

} // namespace
} // namespace velmorant
