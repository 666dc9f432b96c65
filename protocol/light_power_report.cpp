#include "protocol/light_power_report.h"

#include "protocol/checksum.h"
#include "protocol/report_frame.h"

namespace velmorant {
namespace {

constexpr std::size_t kChecksumAt = 11;
static_assert(kChecksumAt + 2 <= kLightPowerReportLength);

// Effects other than these show a fixed brightness.
constexpr std::uint8_t kFixedBrightness = 8;
constexpr int kSteadyEffect = 1;
constexpr int kBrightnessEffect = 9;

constexpr std::uint8_t kMaxBreathSpeed = 9;

} // namespace

LightPowerReport BuildLightPowerReport(const ProfileData& profile)
{
    auto report = FrameReport<kLightPowerReportLength>(kLightPowerReport);
    report[3] = static_cast<std::uint8_t>(profile.light_mode.low_byte() << 4);

    // The halves are ORed as whole bytes, as the mouse has always received them: an out-of-range
    // speed or brightness spills into the high half.
    const std::uint8_t sleep = profile.sleep_timer.low_byte();
    const auto speed = static_cast<std::uint8_t>(kMaxBreathSpeed - profile.breath_speed.low_byte());
    report[4] = static_cast<std::uint8_t>((sleep & 0xF0) | speed);
    const int mode = profile.light_mode;
    const std::uint8_t brightness = mode == kSteadyEffect || mode == kBrightnessEffect
                                        ? profile.brightness.low_byte()
                                        : kFixedBrightness;
    report[5] = static_cast<std::uint8_t>(((sleep & 0x0F) << 4) | brightness);

    report[6] = profile.light_color.r;
    report[7] = profile.light_color.g;
    report[8] = profile.light_color.b;
    report[9] = profile.light_off_timer.low_byte();
    report[10] = profile.key_debounce.low_byte();
    StoreReportChecksum(report, 3, kChecksumAt);
    return report;
}

} // namespace velmorant
