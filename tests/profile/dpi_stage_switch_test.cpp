/*
 * Checks the rules for switching DPI stages on and off in a profile. Each table row builds a
 * profile from on/off values and a current stage, makes one switch, then compares the result, the
 * stages and the current stage. A second test covers the DPI value that a newly switched-on stage
 * receives.
 */
#include "profile/dpi_stage_switch.h"

#include "profile/profile_defaults.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace velmorant {
namespace {

// A profile whose stages are on where `on` says, with the current stage given.
ProfileData Stages(const std::array<int, kDpiStages>& on, int current)
{
    ProfileData profile{};
    // The defaults fill the remaining fields, such as the DPI values; the stage fields are then
    // overwritten.
    ResetProfile(profile);
    for (int k = 0; k < kDpiStages; ++k)
        profile.dpi_enabled[k] = on[static_cast<std::size_t>(k)];
    // Set without a check, so a case can start on a current stage that is off.
    profile.dpi_stage = current;
    return profile;
}

TEST(DpiStageSwitch, SwitchesKeepOneStageOnAndTheCurrentStageOnOne)
{
    struct Case {
        const char* what;
        std::array<int, kDpiStages> on;
        int current;
        int stage;
        bool switch_on;
        bool done;
        std::array<int, kDpiStages> on_after;
        int current_after;
    };
    // Stages are indexed from 0, so "stage 7 on" switches index 6. When the current stage goes
    // off, the nearest lower one that is on takes over: 3 becomes 2. With none below, the search
    // goes up: from 0 past the switched-off 1 to 2. In the row with a stored 2, index 1 is the
    // only stage that counts as on, so switching it off is refused.
    const Case cases[] = {
        {"another stage off",
         {1, 1, 1, 1, 1, 1, 0, 0},
         1,
         4,
         false,
         true,
         {1, 1, 1, 1, 0, 1, 0, 0},
         1},
        {"the current stage off moves it down",
         {1, 1, 1, 1, 1, 1, 0, 0},
         3,
         3,
         false,
         true,
         {1, 1, 1, 0, 1, 1, 0, 0},
         2},
        {"the current first stage off moves it up",
         {1, 0, 1, 0, 0, 0, 0, 0},
         0,
         0,
         false,
         true,
         {0, 0, 1, 0, 0, 0, 0, 0},
         2},
        {"the last stage on stays on",
         {0, 0, 0, 0, 0, 1, 0, 0},
         5,
         5,
         false,
         false,
         {0, 0, 0, 0, 0, 1, 0, 0},
         5},
        {"stage 7 on", {1, 1, 1, 1, 1, 1, 0, 0}, 1, 6, true, true, {1, 1, 1, 1, 1, 1, 1, 0}, 1},
        {"a stage that is off, off again",
         {1, 1, 0, 0, 0, 0, 0, 0},
         0,
         7,
         false,
         true,
         {1, 1, 0, 0, 0, 0, 0, 0},
         0},
        {"a current stage that was off moves to one that is on",
         {1, 1, 0, 0, 0, 0, 0, 0},
         6,
         1,
         false,
         true,
         {1, 0, 0, 0, 0, 0, 0, 0},
         0},
        {"a stage stored as 2 is off, as the mouse takes it",
         {2, 1, 0, 0, 0, 0, 0, 0},
         1,
         1,
         false,
         false,
         {2, 1, 0, 0, 0, 0, 0, 0},
         1},
        {"no such stage", {1, 1, 1, 1, 1, 1, 0, 0}, 1, 8, true, false, {1, 1, 1, 1, 1, 1, 0, 0}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ProfileData profile = Stages(test.on, test.current);
        const ProfileData before = profile;
        EXPECT_EQ(SwitchDpiStage(profile, test.stage, test.switch_on), test.done);
        for (int k = 0; k < kDpiStages; ++k)
            EXPECT_EQ(profile.dpi_enabled[k], test.on_after[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(profile.dpi_stage, test.current_after);
        // A refused switch must leave the whole profile untouched, byte for byte, not just the
        // stage fields compared above.
        if (!test.done) {
            EXPECT_EQ(std::memcmp(&profile, &before, sizeof profile), 0);
        }
    }
}

TEST(DpiStageSwitch, AStageSwitchedOnWithoutAValueGetsOneAndKeepsItsOwnOtherwise)
{
    ProfileData profile = Stages({1, 1, 1, 1, 1, 1, 0, 0}, 1);
    // The test depends on index 6 having no value by default; otherwise the value it gets below
    // would prove nothing.
    ASSERT_EQ(profile.dpi_x[6], 0);
    // A value of its own, set while the stage is off, must survive switching on.
    profile.dpi_x[7] = 40;
    ASSERT_TRUE(SwitchDpiStage(profile, 6, true));
    ASSERT_TRUE(SwitchDpiStage(profile, 7, true));
    EXPECT_EQ(profile.dpi_x[6], kSwitchedOnStageStep);
    EXPECT_EQ(profile.dpi_x[7], 40);
}

} // namespace
} // namespace velmorant
