#pragma once

#include "profile/profile_data.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmorant {

inline constexpr std::size_t kMacroReportLength = 131;
using MacroReport = std::array<std::uint8_t, kMacroReportLength>;
static_assert(sizeof(MacroReport) == 131);

// The report holds at most this many two-byte units, and at most this many of them may be
// long-delay units.
inline constexpr int kMaxMacroUnits = 50;
inline constexpr int kMaxLongDelayUnits = 10;

// The steps of the macro held by one button's entry; button_number is 1..18.
MacroReport BuildMacroReport(int button_number, const ButtonEntry& entry);

} // namespace velmorant
