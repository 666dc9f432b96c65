#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmorant {

// Byte 0 of every report is its kind, byte 1 its total length.
enum ReportKind : std::uint8_t {
    kSensorReport = 0x04,
    kLightPowerReport = 0x05,
    kPollingReport = 0x06,
    kButtonReport = 0x08,
    kMacroReport = 0x09,
    kStartReport = 0x0C,
};

inline constexpr std::uint8_t kLongReportId = kMacroReport;
inline constexpr std::size_t kLongestReport = 131;

// One report as it goes to the sender: the bytes and how many of them are in use.
struct Report {
    std::array<std::uint8_t, kLongestReport> bytes{};
    std::size_t length = 0;

    std::span<const std::uint8_t> view() const { return {bytes.data(), length}; }
    std::uint8_t kind() const { return bytes[0]; }

    template <std::size_t N>
    static Report From(const std::array<std::uint8_t, N>& fixed)
    {
        static_assert(N <= kLongestReport);
        Report report;
        for (std::size_t i = 0; i < N; ++i)
            report.bytes[i] = fixed[i];
        report.length = N;
        return report;
    }
};

} // namespace velmorant
