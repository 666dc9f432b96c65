#include "protocol/start_report.h"

#include "protocol/report_frame.h"

#include <algorithm>

namespace velmorant {
namespace {

// Fixed bytes after the frame; the mouse takes them as the head of a full apply.
constexpr std::size_t kMarkerAt = 3;
constexpr std::array<std::uint8_t, 3> kStartMarker = {0xFE, 0x01, 0xFE};
static_assert(kMarkerAt + kStartMarker.size() <= kStartReportLength);

} // namespace

StartReport BuildStartReport()
{
    auto report = FrameReport<kStartReportLength>(kStartReport);
    std::copy(kStartMarker.begin(), kStartMarker.end(), report.begin() + kMarkerAt);
    return report;
}

} // namespace velmorant
