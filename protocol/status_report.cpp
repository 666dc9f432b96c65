#include "protocol/status_report.h"

namespace velmorant {

std::array<std::uint8_t, kStatusReportLength> EncodeStatusReport(StatusWord status)
{
    std::array<std::uint8_t, kStatusReportLength> report{};
    report[kStatusCodeLow] = static_cast<std::uint8_t>(status.code & 0xFF);
    report[kStatusCodeHigh] = static_cast<std::uint8_t>((status.code >> 8) & 0xFF);
    report[kStatusValueLow] = static_cast<std::uint8_t>(status.value & 0xFF);
    report[kStatusValueHigh] = static_cast<std::uint8_t>((status.value >> 8) & 0xFF);
    return report;
}

std::optional<StatusWord> DecodeStatusReport(std::span<const std::uint8_t> report)
{
    if (report.empty() || report[kStatusCodeLow] != kStatusReportId)
        return std::nullopt;
    // The same four bytes as a Bluetooth LE notification, which also refuses a shorter one.
    return DecodeBleNotification(report);
}

} // namespace velmorant
