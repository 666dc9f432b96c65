#pragma once

#include "profile/profile_data.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmorant {

inline constexpr std::size_t kSensorReportLength = 56;
using SensorReport = std::array<std::uint8_t, kSensorReportLength>;
static_assert(sizeof(SensorReport) == 56);

// DPI stages with their colours, ripple control and angle snapping.
SensorReport BuildSensorReport(const ProfileData& profile);

} // namespace velmorant
