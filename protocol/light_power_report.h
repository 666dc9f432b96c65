#pragma once

#include "profile/profile_data.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmorant {

inline constexpr std::size_t kLightPowerReportLength = 15;
using LightPowerReport = std::array<std::uint8_t, kLightPowerReportLength>;
static_assert(sizeof(LightPowerReport) == 15);

// Lighting effect, colour, brightness and speed, the sleep and light-off timers, key debounce.
LightPowerReport BuildLightPowerReport(const ProfileData& profile);

} // namespace velmorant
