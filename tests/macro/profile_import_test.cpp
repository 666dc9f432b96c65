/*
 * Checks what happens when an exported profile file is imported next to existing profiles and
 * macros. The fixture holds one profile and two macros, a test exports a prepared profile to disk,
 * and ImportProfile appends it to the list. Macros embedded in its buttons become new entries of
 * the macro list, and the buttons are pointed at them by name and index. Names already taken are
 * numbered, ignoring case, and a refused file must leave both lists as they were.
 */
#include "macro/profile_import.h"
#include "profile/button_function.h"
#include "profile/profile_defaults.h"
#include "profile/profile_file.h"
#include "profile/profile_store.h"
#include "tests/support/file_bytes.h"
#include "tests/support/new_profile.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace velmorant {
namespace {

using testing::Bytes;
using testing::BytesOfBlock;
using testing::NamedProfile;
using testing::TempFolder;
using testing::WriteBytes;

std::unique_ptr<MacroRecord> NamedMacro(std::u16string_view name)
{
    auto macro = std::make_unique<MacroRecord>();
    macro->name.set(name);
    return macro;
}

// Writes the entry directly, without setting macro_index. Delays start at a hundred times the
// repeat count, 300 to 345 for a count of 3 and 500 to 545 for 5, so steps copied from the wrong
// button would be noticed.
void AssignMacro(ButtonEntry& entry, std::u16string_view name, int repeat_count, int events)
{
    entry.function_code = Code(ButtonFunction::Macro);
    entry.macro_name.set(name);
    entry.macro_repeat_count = repeat_count;
    entry.macro_event_count = static_cast<std::uint16_t>(events);
    for (int i = 0; i < kMaxMacroEvents; ++i)
        entry.macro_events[i] = {static_cast<std::uint8_t>(i + 1), kMacroReleased,
                                 static_cast<std::uint16_t>(repeat_count * 100 + i)};
}

class ProfileImportTest : public ::testing::Test {
protected:
    // "Fire" and "Burst" take indices 0 and 1, so the first imported macro lands at index 2.
    ProfileImportTest()
    {
        profiles_.push_back(NamedProfile(u"Work"));
        macros_.push_back(NamedMacro(u"Fire"));
        macros_.push_back(NamedMacro(u"Burst"));
    }

    // The file name is fixed, so a second export in one test replaces the first. The check is
    // EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value.
    std::filesystem::path Export(const ProfileData& profile)
    {
        const auto path = folder_.path() / "exchange.pro";
        EXPECT_TRUE(WriteProfileFile(path, profile));
        return path;
    }

    TempFolder folder_;
    ProfileList profiles_;
    MacroList macros_;
};

TEST_F(ProfileImportTest, TakenNameInAnotherCaseIsNumberedOnEachImport)
{
    const auto path = Export(*NamedProfile(u"WORK"));
    // "WORK" clashes with "Work", and the second import also with WORK_1 from the first. The
    // number is added to the spelling in the file.
    for (const auto expected : {u"WORK_1", u"WORK_2"}) {
        const ProfileImport result = ImportProfile(path, profiles_, macros_);
        ASSERT_NE(result.profile, nullptr) << result.error;
        EXPECT_EQ(result.profile, profiles_.back().get());
        EXPECT_EQ(result.profile->profile_name.text(), expected);
        EXPECT_FALSE(result.macros_added);
    }
    EXPECT_EQ(profiles_.size(), 3u);
    EXPECT_EQ(macros_.size(), 2u);
}

TEST_F(ProfileImportTest, FreeNameAndEveryOtherByteStayAsInTheFile)
{
    auto source = NamedProfile(u"Play");
    // Lies far behind the NUL of "Play". It would be lost if a free name were written again
    // instead of being left untouched.
    source->profile_name.units[60] = 0xBEEF;
    source->light_mode = 2;
    const auto path = Export(*source);

    const ProfileImport result = ImportProfile(path, profiles_, macros_);
    ASSERT_NE(result.profile, nullptr) << result.error;
    EXPECT_EQ(BytesOfBlock(*result.profile), BytesOfBlock(*source));
}

TEST_F(ProfileImportTest, MacroButtonsBecomeNewNumberedMacros)
{
    auto source = NamedProfile(u"Game");
    AssignMacro(source->buttons[2], u"fire", 3, 4);
    AssignMacro(source->buttons[7], u"Burst", 5, 46);
    // An index stored in a file refers to the list of whoever exported it. Here it would point at
    // "Fire", so the import must replace it with 3.
    source->buttons[7].macro_index = 0;
    AssignMacro(source->buttons[20], u"Ignored", 1, 1); // beyond the 18 buttons
    const auto path = Export(*source);

    const ProfileImport result = ImportProfile(path, profiles_, macros_);
    ASSERT_NE(result.profile, nullptr) << result.error;
    EXPECT_TRUE(result.macros_added);
    // Two macros before and two added; button 20 contributes none.
    ASSERT_EQ(macros_.size(), 4u);

    struct Expected {
        int button;
        std::u16string name;
        int index;
        int repeat_count;
        int events;
    };
    // Buttons are taken in ascending order: button 2 gets index 2 and button 7 index 3.
    for (const Expected& e : {Expected{2, u"fire_1", 2, 3, 4}, Expected{7, u"Burst_1", 3, 5, 46}}) {
        const ButtonEntry& entry = result.profile->buttons[e.button];
        const MacroRecord& macro = *macros_[e.index];
        EXPECT_EQ(entry.macro_name.text(), e.name);
        EXPECT_EQ(entry.macro_index, e.index);
        EXPECT_EQ(macro.name.text(), e.name);
        // The button's repeat count is carried into the macro's reserved field.
        EXPECT_EQ(macro.reserved, e.repeat_count);
        EXPECT_EQ(macro.event_count, e.events);
        EXPECT_EQ(std::memcmp(macro.events, entry.macro_events, sizeof macro.events), 0);
    }
    EXPECT_EQ(result.profile->buttons[20].macro_name.text(), u"Ignored");
}

// The second name is free in the original list and clashes only with the macro just added for
// button 0. Names must therefore be checked against the list as it grows, not against its state
// before the import.
TEST_F(ProfileImportTest, TwoButtonsWithOneMacroNameGetTwoNames)
{
    auto source = NamedProfile(u"Game");
    AssignMacro(source->buttons[0], u"Combo", 1, 2);
    AssignMacro(source->buttons[1], u"COMBO", 1, 2);
    const ProfileImport result = ImportProfile(Export(*source), profiles_, macros_);
    ASSERT_NE(result.profile, nullptr) << result.error;
    EXPECT_EQ(macros_[2]->name.text(), u"Combo");
    EXPECT_EQ(macros_[3]->name.text(), u"COMBO_1");
}

TEST_F(ProfileImportTest, FilesOfAnotherLengthAreRefusedAndNothingIsAdded)
{
    const Bytes block = BytesOfBlock(*NamedProfile(u"Game"));
    // The length must match exactly: an empty file, one byte less and one byte more are refused,
    // even though the remaining bytes are those of a valid profile.
    for (const std::size_t length : {std::size_t{0}, kProfileDataSize - 1, kProfileDataSize + 1}) {
        Bytes file = block;
        file.resize(length, 0);
        const auto path = folder_.path() / "odd.pro";
        WriteBytes(path, file);

        const ProfileImport result = ImportProfile(path, profiles_, macros_);
        EXPECT_EQ(result.profile, nullptr) << length;
        EXPECT_FALSE(result.macros_added);
        EXPECT_NE(result.error.find("not a profile file"), std::string::npos) << result.error;
    }
    EXPECT_EQ(ImportProfile(folder_.path() / "none.pro", profiles_, macros_).profile, nullptr);
    // Counted after four refused imports, the missing file among them.
    EXPECT_EQ(profiles_.size(), 1u);
    EXPECT_EQ(macros_.size(), 2u);
}

} // namespace
} // namespace velmorant
