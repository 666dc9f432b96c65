#pragma once

#include "profile/profile_data.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmorant {

inline constexpr std::size_t kPollingReportLength = 9;
using PollingReport = std::array<std::uint8_t, kPollingReportLength>;
static_assert(sizeof(PollingReport) == 9);

// The polling rate, guarded by its complement instead of a checksum.
PollingReport BuildPollingReport(const ProfileData& profile);

} // namespace velmorant
