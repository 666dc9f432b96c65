/*
 * Packs the lighting, sleep and debounce settings of a profile into one fixed-length report. The
 * sleep timer's byte is split over two report bytes: its high half shares one with the speed, its
 * low half shares the next with the brightness. The checksum goes in last, since it sums the bytes
 * written before it.
 */
#include "protocol/light_power_report.h"

#include "protocol/checksum.h"
#include "protocol/report_frame.h"

namespace velmorant {
namespace {

constexpr std::size_t kEffectAt = 3;
constexpr std::size_t kSleepHighAndSpeedAt = 4;
constexpr std::size_t kSleepLowAndBrightnessAt = 5;
constexpr std::size_t kColourAt = 6;
constexpr std::size_t kLightOffTimerAt = 9;
constexpr std::size_t kKeyDebounceAt = 10;
constexpr std::size_t kChecksumAt = 11;
static_assert(kColourAt + 3 == kLightOffTimerAt);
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
    // The shift moves the low four bits of the mode into the high half: mode 9 becomes 0x90.
    report[kEffectAt] = static_cast<std::uint8_t>(profile.light_mode.low_byte() << 4);

    // The halves are ORed as whole bytes, as the mouse has always received them: an out-of-range
    // speed or brightness spills into the high half.
    const std::uint8_t sleep = profile.sleep_timer.low_byte();
    // The scale is inverted: a breath_speed of 0 sends 9, and 9 sends 0.
    const auto speed = static_cast<std::uint8_t>(kMaxBreathSpeed - profile.breath_speed.low_byte());
    // With sleep 0x25 and speed 6 this byte is 0x26; with brightness 8 the next one is 0x58.
    report[kSleepHighAndSpeedAt] = static_cast<std::uint8_t>((sleep & 0xF0) | speed);
    const int mode = profile.light_mode;
    const std::uint8_t brightness = mode == kSteadyEffect || mode == kBrightnessEffect
                                        ? profile.brightness.low_byte()
                                        : kFixedBrightness;
    report[kSleepLowAndBrightnessAt] =
        static_cast<std::uint8_t>(((sleep & 0x0F) << 4) | brightness);

    report[kColourAt] = profile.light_color.r;
    report[kColourAt + 1] = profile.light_color.g;
    report[kColourAt + 2] = profile.light_color.b;
    report[kLightOffTimerAt] = profile.light_off_timer.low_byte();
    report[kKeyDebounceAt] = profile.key_debounce.low_byte();
    // Sums bytes 3 to 10 and stores the result in bytes 11 and 12.
    StoreReportChecksum(report, 3, kChecksumAt);
    return report;
}

} // namespace velmorant
