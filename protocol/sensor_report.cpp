/*
 * Lays the DPI settings of a profile out in the fixed-size sensor report. FrameReport supplies the
 * three leading bytes and zeroes the rest, so whatever the stage loops skip goes out as zero.
 * Codes, range flags and colours sit in parallel runs indexed by stage, and the checksum is stored
 * last, over finished contents.
 */
#include "protocol/sensor_report.h"

#include "protocol/checksum.h"
#include "protocol/dpi_code_table.h"
#include "protocol/report_frame.h"

#include <algorithm>

namespace velmorant {
namespace {

constexpr std::size_t kStageMaskAt = 5;
constexpr std::size_t kDpiCodesAt = 8;
constexpr std::size_t kRangeFlagsAt = 16;
constexpr std::size_t kCurrentStageAt = 24;
constexpr std::size_t kStageColoursAt = 25;
constexpr std::size_t kTrailerAt = 49;
constexpr std::size_t kChecksumAt = 50;

static_assert(kStageColoursAt + 3 * kDpiStages == kTrailerAt);
static_assert(kChecksumAt + 2 <= kSensorReportLength);

} // namespace

SensorReport BuildSensorReport(const ProfileData& profile)
{
    auto report = FrameReport<kSensorReportLength>(kSensorReport);
    report[3] = profile.angle_snap.low_byte();
    report[4] = profile.ripple_control.low_byte();

    std::uint8_t stage_mask = 0;
    for (int k = 0; k < kDpiStages; ++k) {
        // Only the value 1 enables a stage: with stages 0 and 2 enabled the mask is 0x05.
        if (profile.dpi_enabled[k] == 1)
            stage_mask = static_cast<std::uint8_t>(stage_mask | (1u << k));
        const std::uint8_t step = profile.dpi_x[k].low_byte();
        // Step 0 leaves the stage's code and range flag at zero, but its mask bit stands.
        if (step == 0)
            continue;
        // A step read from a file can lie beyond the table; the mouse gets the highest step.
        const int clamped = std::min<int>(step, kMaxDpiStep);
        report[kDpiCodesAt + k] = kDpiCodes[clamped];
        report[kRangeFlagsAt + k] = clamped > kFineDpiStepLimit ? 1 : 0;
    }
    report[kStageMaskAt] = stage_mask;
    // The profile counts stages from 0, the report from 1.
    report[kCurrentStageAt] = static_cast<std::uint8_t>(profile.dpi_stage.low_byte() + 1);

    for (int k = 0; k < kDpiStages; ++k) {
        const Colour& colour = profile.dpi_colors[k];
        report[kStageColoursAt + 3 * k] = colour.r;
        report[kStageColoursAt + 3 * k + 1] = colour.g;
        report[kStageColoursAt + 3 * k + 2] = colour.b;
    }
    report[kTrailerAt] = 0x01;
    StoreReportChecksum(report, 3, kChecksumAt);
    return report;
}

} // namespace velmorant
