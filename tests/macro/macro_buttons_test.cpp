/*
 * Checks how SyncMacroButtons brings the macro copies held in profile buttons into line with the
 * macro list. Each test builds profiles with default buttons, plants macros in some of them, runs
 * the sync against a changed or empty list, and then inspects the entries. Buttons are linked to
 * macros by name, not by index. The result says separately whether the current profile and another
 * one were changed.
 */
#include "macro/macro_buttons.h"
#include "profile/button_function.h"
#include "profile/profile_defaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace velmorant {
namespace {

// Steps get consecutive codes from 0x04, so macros of different length have different contents.
// The value of steps must not exceed the size of the events array, as nothing here checks it.
std::unique_ptr<MacroRecord> Macro(std::u16string_view name, int steps)
{
    auto macro = std::make_unique<MacroRecord>();
    macro->name.set(name);
    macro->event_count = steps;
    for (int k = 0; k < steps; ++k)
        macro->events[k] = {static_cast<std::uint8_t>(0x04 + k), kMacroPressed, 10};
    return macro;
}

std::unique_ptr<ProfileData> Profile()
{
    auto profile = std::make_unique<ProfileData>();
    MakeNewProfile(*profile, u"P");
    return profile;
}

// Entry `button` runs the macro as the button menu would have assigned it, from a list whose
// macro had `steps` steps then.
void AssignMacro(ProfileData& profile, int button, std::u16string_view name, int steps)
{
    ButtonEntry& entry = profile.buttons[button];
    CopyMacroSteps(*Macro(name, steps), entry);
    entry.function_code = Code(ButtonFunction::Macro);
    // Recognisable values that a later sync must leave alone while the macro still exists.
    entry.macro_index = 0;
    entry.macro_repeat_mode = 1;
    entry.macro_repeat_count = 7;
}

// Despite the name, macro_index must be -1 as well, the mark of a button without a macro. The
// comparison is bytewise, so the expected entry is cleared with memset to give padding a known
// value too.
bool IsAllZeroButCode(const ButtonEntry& entry, ButtonFunction code)
{
    ButtonEntry expected;
    std::memset(&expected, 0, sizeof expected);
    expected.function_code = Code(code);
    expected.macro_index = -1;
    return std::memcmp(&entry, &expected, sizeof entry) == 0;
}

TEST(SyncMacroButtons, AMacroGoneResetsItsButtonsInEveryProfile)
{
    ProfileList profiles;
    profiles.push_back(Profile());
    profiles.push_back(Profile());
    AssignMacro(*profiles[0], 2, u"Combo", 2);
    AssignMacro(*profiles[1], 2, u"Combo", 2);
    const MacroList macros; // "Combo" deleted: the list is empty

    // Profile 1 is the current one, so profile 0 counts as the other and both flags must be set.
    const MacroSyncResult result = SyncMacroButtons(profiles, 1, macros);

    for (const auto& profile : profiles)
        EXPECT_TRUE(IsAllZeroButCode(profile->buttons[2], ButtonFunction::WheelClick));
    EXPECT_TRUE(result.current_profile_touched);
    EXPECT_TRUE(result.other_profile_touched);
}

TEST(SyncMacroButtons, AMacroStillListedGivesItsNewStepsAndKeepsTheAssignment)
{
    ProfileList profiles;
    profiles.push_back(Profile());
    // The button holds "combo" and the list "Combo": the match ignores case, and the entry then
    // takes the spelling of the list.
    AssignMacro(*profiles[0], 4, u"combo", 2);
    MacroList macros;
    macros.push_back(Macro(u"Other", 1));
    macros.push_back(Macro(u"Combo", 5)); // edited in the editor: more steps, name's case changed

    const MacroSyncResult result = SyncMacroButtons(profiles, 0, macros);

    const ButtonEntry& entry = profiles[0]->buttons[4];
    EXPECT_EQ(entry.function_code, Code(ButtonFunction::Macro));
    EXPECT_EQ(entry.macro_name.text(), u"Combo");
    EXPECT_EQ(entry.macro_event_count, 5);
    // Compares the whole array, not just the five steps in use, so leftovers of the old steps
    // would show up.
    EXPECT_EQ(std::memcmp(entry.macro_events, macros[1]->events, sizeof entry.macro_events), 0);
    // The index is left as the button menu set it, even where the list moved the macro.
    EXPECT_EQ(entry.macro_index, 0);
    EXPECT_EQ(entry.macro_repeat_mode, 1);
    EXPECT_EQ(entry.macro_repeat_count, 7);
    EXPECT_TRUE(result.current_profile_touched);
    EXPECT_FALSE(result.other_profile_touched);
}

// The button no longer runs a macro, yet it still carries the name "Combo". That name alone is
// enough for the sync to reset it, which also discards the DpiUp chosen since.
TEST(SyncMacroButtons, AFormerMacroButtonReturnsToItsDefaultWhenTheMacroGoes)
{
    ProfileList profiles;
    profiles.push_back(Profile());
    AssignMacro(*profiles[0], 0, u"Combo", 1);
    profiles[0]->buttons[0].function_code = Code(ButtonFunction::DpiUp); // chosen later

    SyncMacroButtons(profiles, 0, MacroList{});

    EXPECT_TRUE(IsAllZeroButCode(profiles[0]->buttons[0], ButtonFunction::LeftClick));
}

TEST(SyncMacroButtons, LeavesButtonsWithoutMacrosAndTheButtonsPastTwelveAlone)
{
    ProfileList profiles;
    profiles.push_back(Profile());
    // These buttons name a macro that the empty list lacks, so they would be reset if the sync
    // reached them. The lower ones keep the defaults from MakeNewProfile and have no macro name.
    for (int button = kMacroLinkedButtons; button < kButtonCount; ++button)
        AssignMacro(*profiles[0], button, u"Imported", 3);
    // A full copy, so a change to any byte of the profile is noticed.
    const ProfileData before = *profiles[0];

    const MacroSyncResult result = SyncMacroButtons(profiles, 0, MacroList{});

    EXPECT_EQ(std::memcmp(profiles[0].get(), &before, sizeof before), 0);
    EXPECT_FALSE(result.current_profile_touched);
    EXPECT_FALSE(result.other_profile_touched);
}

} // namespace
} // namespace velmorant
