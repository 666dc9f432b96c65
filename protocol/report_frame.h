#pragma once

#include "protocol/report.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmorant {

// Every report starts with its kind, its total length and a selector that is 0x01 except in the
// macro report, which puts the button number there.
template <std::size_t Length>
constexpr std::array<std::uint8_t, Length> FrameReport(ReportKind kind,
                                                       std::uint8_t selector = 0x01)
{
    static_assert(Length >= 3 && Length <= kLongestReport);
    std::array<std::uint8_t, Length> report{};
    report[0] = kind;
    report[1] = static_cast<std::uint8_t>(Length);
    report[2] = selector;
    return report;
}

} // namespace velmorant
