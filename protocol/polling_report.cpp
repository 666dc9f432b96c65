#include "protocol/polling_report.h"

#include "protocol/report_frame.h"

namespace velmorant {
namespace {

// A polling_rate outside the choices is sent as the third choice's code.
constexpr std::uint8_t kOutOfRangeRateCode = kPollingRateCodes[2];

} // namespace

PollingReport BuildPollingReport(const ProfileData& profile)
{
    auto report = FrameReport<kPollingReportLength>(kPollingReport);
    const int rate = profile.polling_rate;
    const std::uint8_t code = rate >= 0 && rate < static_cast<int>(kPollingRateCodes.size())
                                  ? kPollingRateCodes[static_cast<std::size_t>(rate)]
                                  : kOutOfRangeRateCode;
    report[3] = code;
    report[4] = static_cast<std::uint8_t>(~code);
    return report;
}

} // namespace velmorant
