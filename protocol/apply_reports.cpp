/*
 * Turns the difference between two profiles into an ordered list of reports, and maps a report
 * back to the group it came from. ReportsForApply picks the groups through ChangeFlags and builds
 * the reports from the current profile alone. ApplySequence passes each report that was not
 * delivered to MarkReportGroup, which gathers the groups handed to FinishApply.
 */
#include "protocol/apply_reports.h"

#include "profile/button_function.h"
#include "protocol/button_report.h"
#include "protocol/light_power_report.h"
#include "protocol/macro_report.h"
#include "protocol/polling_report.h"
#include "protocol/sensor_report.h"
#include "protocol/start_report.h"

namespace velmorant {

std::vector<Report> ReportsForApply(const ProfileData& current, const ProfileData& applied,
                                    bool full_apply)
{
    const ChangeFlags flags = full_apply ? ChangeFlags::All() : DetectChanges(current, applied);
    std::vector<Report> reports;
    if (full_apply)
        reports.push_back(Report::From(BuildStartReport()));
    if (flags.sensor)
        reports.push_back(Report::From(BuildSensorReport(current)));
    if (flags.light)
        reports.push_back(Report::From(BuildLightPowerReport(current)));
    if (flags.polling)
        reports.push_back(Report::From(BuildPollingReport(current)));
    // The button flag compares whole entries, macros included, so editing an event of the macro on
    // button 5 sends this report and then macro report 5.
    if (flags.button)
        reports.push_back(Report::From(BuildButtonReport(current)));
    for (int button_number = 1; button_number <= kButtonCount; ++button_number) {
        const ButtonEntry& entry = current.buttons[button_number - 1];
        // A macro replaced by another function has nothing to send; the button report says so.
        if (entry.function_code == Code(ButtonFunction::Macro) && flags.macro[button_number - 1])
            reports.push_back(Report::From(BuildMacroReport(button_number, entry)));
    }
    return reports;
}

void MarkReportGroup(const Report& report, ChangeFlags& groups)
{
    // Flags are only set here, not cleared, so calls for several reports add up in one
    // ChangeFlags.
    switch (report.kind()) {
    case kSensorReport:
        groups.sensor = true;
        break;
    case kLightPowerReport:
        groups.light = true;
        break;
    case kPollingReport:
        groups.polling = true;
        break;
    case kButtonReport:
        groups.button = true;
        break;
    case kMacroReport:
        // Byte 2 of a macro report is its button number, 1..18.
        if (report.bytes[2] >= 1 && report.bytes[2] <= kButtonCount)
            groups.macro[report.bytes[2] - 1] = true;
        break;
    default:
        break;
    }
}

} // namespace velmorant
