#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmorant {

// The 16-bit checksum of the reports that carry one: the unsigned bytes summed modulo 65536.
constexpr std::uint16_t ReportChecksum(std::span<const std::uint8_t> summed_bytes)
{
    std::uint16_t sum = 0;
    for (const std::uint8_t byte : summed_bytes)
        sum = static_cast<std::uint16_t>(sum + byte);
    return sum;
}

// The mouse expects the checksum high byte first.
constexpr void StoreChecksum(std::uint16_t checksum, std::span<std::uint8_t, 2> high_then_low)
{
    high_then_low[0] = static_cast<std::uint8_t>((checksum >> 8) & 0xFF);
    high_then_low[1] = static_cast<std::uint8_t>(checksum & 0xFF);
}

// Sums report[first, end) and stores the checksum at report[end] and report[end + 1].
constexpr void StoreReportChecksum(std::span<std::uint8_t> report, std::size_t first,
                                   std::size_t end)
{
    StoreChecksum(ReportChecksum(report.subspan(first, end - first)),
                  report.subspan(end).first<2>());
}

} // namespace velmorant
