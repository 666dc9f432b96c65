#include "protocol/polling_report.h"

#include "protocol/report_frame.h"

namespace velmorant {
namespace {

// Indexed by polling_rate; any other value is sent as the third choice's code.
constexpr std::array<std::uint8_t, 4> kRateCodes = {8, 4, 2, 1};
constexpr std::uint8_t kOutOfRangeRateCode = 2;

} // namespace

PollingReport BuildPollingReport(const ProfileData& profile)
{
    auto report = FrameReport<kPollingReportLength>(kPollingReport);
    const int rate = profile.polling_rate;
    const std::uint8_t code = rate >= 0 && rate < static_cast<int>(kRateCodes.size())
                                  ? kRateCodes[static_cast<std::size_t>(rate)]
                                  : kOutOfRangeRateCode;
    report[3] = code;
    report[4] = static_cast<std::uint8_t>(~code);
    return report;
}

} // namespace velmorant
