/*
 * Converts a status word to and from report bytes, splitting the code and the value into a low and
 * a high byte each.
 */
#include "drivers/hiddriver/status_report.h"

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
    // The length is tested first so that no index runs past a short report; extra bytes of a
    // longer one are ignored.
    if (report.size() < kStatusReportLength || report[kStatusCodeLow] != kStatusReportId)
        return std::nullopt;
    StatusWord status;
    status.code = static_cast<std::uint16_t>(report[kStatusCodeLow] | (report[kStatusCodeHigh] << 8));
    // A low byte of 0x34 and a high byte of 0x12 give 0x1234.
    status.value = static_cast<std::uint16_t>(report[kStatusValueLow] | (report[kStatusValueHigh] << 8));
    return status;
}

} // namespace velmorant
