#include "protocol/macro_report.h"

#include "protocol/checksum.h"
#include "protocol/report_frame.h"

#include <algorithm>

namespace velmorant {
namespace {

constexpr std::size_t kRepeatModeAt = 3;
constexpr std::size_t kReservedAt = 4; // macro_reserved, three times
constexpr std::size_t kRepeatCountAt = 7;
constexpr std::size_t kUnitCountAt = 28;
constexpr std::size_t kUnitsAt = 29;
constexpr std::size_t kChecksumAt = 129;
static_assert(kUnitsAt + 2 * kMaxMacroUnits == kChecksumAt);
static_assert(kChecksumAt + 2 == kMacroReportLength);

// A step's time byte holds tens of milliseconds up to 127; a longer delay is sent as its rest
// modulo 200 ms plus a long-delay unit of whole 200 ms.
constexpr int kLongDelayAbove = 1270;
constexpr int kLongDelayStep = 200;
constexpr std::uint8_t kLongDelayMarker = 3;
constexpr std::uint8_t kPressFlag = 0x01;
constexpr std::uint8_t kReleaseFlag = 0x81;

// Tens of milliseconds rounded half up; a zero delay counts as 1 ms.
std::uint8_t TimeTens(int milliseconds)
{
    const int nonzero = milliseconds == 0 ? 1 : milliseconds;
    return static_cast<std::uint8_t>((nonzero + 5) / 10);
}

class UnitWriter {
public:
    explicit UnitWriter(MacroReport& report) : report_(report) {}

    // False when the unit area is full; the unit is then dropped.
    bool Write(std::uint8_t first, std::uint8_t second)
    {
        if (written_ == kMaxMacroUnits)
            return false;
        const std::size_t at = kUnitsAt + 2 * static_cast<std::size_t>(written_);
        report_[at] = first;
        report_[at + 1] = second;
        ++written_;
        return true;
    }
    int written() const { return written_; }

private:
    MacroReport& report_;
    int written_ = 0;
};

} // namespace

MacroReport BuildMacroReport(int button_number, const ButtonEntry& entry)
{
    auto report = FrameReport<kMacroReportLength>(kMacroReport,
                                                  static_cast<std::uint8_t>(button_number));
    report[kRepeatModeAt] = entry.macro_repeat_mode.low_byte();
    std::fill_n(report.begin() + kReservedAt, 3, entry.macro_reserved);
    const std::uint8_t repeat_count = entry.macro_repeat_count.low_byte();
    report[kRepeatCountAt] = repeat_count == 0 ? 1 : repeat_count;

    // A count or a unit total beyond what the entry and the report hold can only come from a
    // file; the macro is cut there rather than read or written past its end.
    const int steps = std::min<int>(entry.macro_event_count, kMaxMacroEvents);
    UnitWriter units(report);
    int long_delays = 0;
    for (int k = 0; k < steps; ++k) {
        const MacroEvent& event = entry.macro_events[k];
        const int delay = event.delay_ms;
        const std::uint8_t flag = event.action == kMacroPressed ? kPressFlag : kReleaseFlag;
        const bool long_delay = delay > kLongDelayAbove;
        const int short_part = long_delay ? delay % kLongDelayStep : delay;
        if (!units.Write(static_cast<std::uint8_t>(TimeTens(short_part) | flag), event.key_code))
            break;
        if (long_delay && long_delays < kMaxLongDelayUnits) {
            if (!units.Write(static_cast<std::uint8_t>(delay / kLongDelayStep), kLongDelayMarker))
                break;
            ++long_delays;
        }
    }
    report[kUnitCountAt] = static_cast<std::uint8_t>(units.written());
    StoreReportChecksum(report, 3, kChecksumAt);
    return report;
}

} // namespace velmorant
