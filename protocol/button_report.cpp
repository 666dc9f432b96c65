/*
 * Packs the button assignments into one fixed-length report. Each entry's function code is looked
 * up in kFunctionTable, shortcut and macro rows then get bytes from the entry or its position, and
 * the checksum is stored last because it sums the finished bytes.
 */
#include "protocol/button_report.h"

#include "profile/button_function.h"
#include "protocol/button_function_table.h"
#include "protocol/checksum.h"
#include "protocol/report_frame.h"

#include <algorithm>

namespace velmorant {
namespace {

constexpr std::size_t kFunctionsAt = 3;
constexpr std::size_t kChecksumAt = 57;
static_assert(kFunctionsAt + 3 * kButtonCount == kChecksumAt);
static_assert(kChecksumAt + 2 == kButtonReportLength);

FunctionRow RowFor(std::uint8_t code)
{
    const auto row =
        std::find_if(kFunctionTable.begin(), kFunctionTable.end(),
                     [code](const FunctionRow& candidate) { return candidate.code == code; });
    // A code the table lacks is sent as three zero bytes.
    return row == kFunctionTable.end() ? FunctionRow{code, 0, 0, 0} : *row;
}

} // namespace

ButtonReport BuildButtonReport(const ProfileData& profile)
{
    auto report = FrameReport<kButtonReportLength>(kButtonReport);
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonEntry& entry = profile.buttons[i];
        FunctionRow row = RowFor(entry.function_code);
        if (entry.function_code == Code(ButtonFunction::Shortcut)) {
            row.b1 = entry.shortcut_modifiers;
            row.b2 = entry.shortcut_key;
        } else if (entry.function_code == Code(ButtonFunction::Macro)) {
            row.b1 = 0;
            // The button number, 1 to 18, is the same one its macro report carries in byte 2.
            row.b2 = static_cast<std::uint8_t>(i + 1);
        }
        // Button 5 has i = 4 and fills bytes 15 to 17.
        const std::size_t at = kFunctionsAt + 3 * static_cast<std::size_t>(i);
        report[at] = row.b0;
        report[at + 1] = row.b1;
        report[at + 2] = row.b2;
    }
    StoreReportChecksum(report, kFunctionsAt, kChecksumAt);
    return report;
}

} // namespace velmorant
