/*
 * Checks which reports ReportsForApply picks for a pair of profiles, and in what order. Most tests
 * take a default profile as the applied one, copy it, edit the copy and compare the kind and byte
 * 2 of each report that comes back. Differences choose the reports unless the last argument is
 * true. A macro that both sides must hold is therefore assigned before the copy is made.
 */
#include "profile/button_function.h"
#include "protocol/apply_reports.h"
#include "protocol/sensor_report.h"
#include "tests/support/new_profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmorant {
namespace {

using testing::DefaultProfile;

// Kind and byte 2 (the selector: the button number of a macro report) of each report.
std::vector<std::pair<int, int>> KindsAndSelectors(const std::vector<Report>& reports)
{
    std::vector<std::pair<int, int>> result;
    for (const Report& report : reports) {
        // Checked here so that a test using the helper also proves that the length byte matches
        // the report length.
        EXPECT_EQ(report.length, report.bytes[1]) << "kind " << int{report.kind()};
        result.emplace_back(report.kind(), report.bytes[2]);
    }
    return result;
}

// Gives the entry alternating presses and releases of one key, 50 ms each. There is no bounds
// check, so steps must fit in macro_events.
void AssignMacro(ButtonEntry& entry, int steps)
{
    entry.function_code = Code(ButtonFunction::Macro);
    entry.macro_event_count = static_cast<std::uint16_t>(steps);
    for (int k = 0; k < steps; ++k)
        entry.macro_events[k] = MacroEvent{0x04, k % 2 == 0 ? kMacroPressed : kMacroReleased, 50};
}

using Pairs = std::vector<std::pair<int, int>>;

TEST(ReportsForApply, NothingChangedSendsNothing)
{
    const auto applied = DefaultProfile();
    auto current = std::make_unique<ProfileData>(*applied);
    EXPECT_TRUE(ReportsForApply(*current, *applied, false).empty());
    // move_mode belongs to no report group, so the profiles differ and still nothing is sent.
    current->move_mode = 1;
    EXPECT_TRUE(ReportsForApply(*current, *applied, false).empty());
}

TEST(ReportsForApply, FullApplyOfTheDefaultsSendsFiveReports)
{
    const auto profile = DefaultProfile();
    // The same profile stands on both sides, so only the flag can cause these sends.
    EXPECT_EQ(KindsAndSelectors(ReportsForApply(*profile, *profile, true)),
              (Pairs{{0x0C, 1}, {0x04, 1}, {0x05, 1}, {0x06, 1}, {0x08, 1}}));
}

TEST(ReportsForApply, FullApplySendsTheMacrosByAscendingButtonNumber)
{
    auto profile = DefaultProfile();
    // Entry 9 is set before entry 4 to show that the order comes from the index. Byte 2 holds the
    // index plus one, hence 5 and 10.
    AssignMacro(profile->buttons[9], 2);
    AssignMacro(profile->buttons[4], 2);
    EXPECT_EQ(
        KindsAndSelectors(ReportsForApply(*profile, *profile, true)),
        (Pairs{{0x0C, 1}, {0x04, 1}, {0x05, 1}, {0x06, 1}, {0x08, 1}, {0x09, 5}, {0x09, 10}}));
}

TEST(ReportsForApply, ChangedGroupsGoInTheFixedOrder)
{
    const auto applied = DefaultProfile();
    AssignMacro(applied->buttons[2], 4);
    auto current = std::make_unique<ProfileData>(*applied);
    // The edits run against the sending order, macro first and sensor last, so the result cannot
    // merely follow them. 0x0C is missing because this apply is not full.
    current->buttons[2].macro_events[1].delay_ms = 500;
    current->polling_rate = 0;
    current->brightness = 3;
    current->dpi_stage = 0;
    EXPECT_EQ(KindsAndSelectors(ReportsForApply(*current, *applied, false)),
              (Pairs{{0x04, 1}, {0x05, 1}, {0x06, 1}, {0x08, 1}, {0x09, 3}}));
}

TEST(ReportsForApply, OneMacroStepSendsTheButtonAndThatMacro)
{
    const auto applied = DefaultProfile();
    AssignMacro(applied->buttons[2], 4);
    auto current = std::make_unique<ProfileData>(*applied);
    current->buttons[2].macro_events[0].key_code = 0x05;
    const auto reports = ReportsForApply(*current, *applied, false);
    ASSERT_EQ(KindsAndSelectors(reports), (Pairs{{0x08, 1}, {0x09, 3}}));
    EXPECT_EQ(reports[1].bytes[30], 0x05); // the key byte of the first unit
}

TEST(ReportsForApply, DeletingTheLastStepOfAMacroSendsTheShorterMacro)
{
    const auto applied = DefaultProfile();
    AssignMacro(applied->buttons[5], 2);
    auto current = std::make_unique<ProfileData>(*applied);
    current->buttons[5].macro_event_count = 1; // the step's bytes stay behind
    const auto reports = ReportsForApply(*current, *applied, false);
    ASSERT_EQ(KindsAndSelectors(reports), (Pairs{{0x08, 1}, {0x09, 6}}));
    EXPECT_EQ(reports[1].bytes[28], 1);
}

TEST(ReportsForApply, AMacroReplacedByAnotherFunctionSendsOnlyTheButtons)
{
    const auto applied = DefaultProfile();
    AssignMacro(applied->buttons[2], 2);
    auto current = std::make_unique<ProfileData>(*applied);
    ButtonEntry& entry = current->buttons[2];
    entry.function_code = Code(ButtonFunction::RightClick);
    entry.macro_event_count = 0;
    // Clearing the steps makes the macro fields differ too, but a button that is no longer a macro
    // gets no 0x09 report.
    std::fill(std::begin(entry.macro_events), std::end(entry.macro_events), MacroEvent{});
    const auto reports = ReportsForApply(*current, *applied, false);
    ASSERT_EQ(KindsAndSelectors(reports), (Pairs{{0x08, 1}}));
    // Three header bytes, then three per entry: entry 2 starts at byte 9.
    EXPECT_EQ(reports[0].bytes[3 + 3 * 2], 0x03); // right click
}

TEST(ReportsForApply, ASensorFieldNotCarriedStillSendsTheSensorReport)
{
    const auto applied = DefaultProfile();
    auto current = std::make_unique<ProfileData>(*applied);
    current->dpi_y[0] = 17;
    const auto reports = ReportsForApply(*current, *applied, false);
    ASSERT_EQ(reports.size(), 1u);
    // Built from the applied profile, yet equal to the report for the edited one, because dpi_y is
    // not among the bytes sent.
    const SensorReport expected = BuildSensorReport(*applied);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reports[0].view().begin(),
                           reports[0].view().end()));
}

} // namespace
} // namespace velmorant
