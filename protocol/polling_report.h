#pragma once

#include "profile/profile_data.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmorant {

inline constexpr std::size_t kPollingReportLength = 9;
using PollingReport = std::array<std::uint8_t, kPollingReportLength>;
static_assert(sizeof(PollingReport) == 9);

// The polling-rate choices 0..3 (polling_rate) as codes: the mouse takes its rate as one of
// these and reports it back the same way.
inline constexpr std::array<std::uint8_t, 4> kPollingRateCodes = {8, 4, 2, 1};

// The polling rate, guarded by its complement instead of a checksum.
PollingReport BuildPollingReport(const ProfileData& profile);

} // namespace velmorant
