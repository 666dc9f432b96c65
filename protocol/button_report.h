#pragma once

#include "profile/profile_data.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmorant {

inline constexpr std::size_t kButtonReportLength = 59;
using ButtonReport = std::array<std::uint8_t, kButtonReportLength>;
static_assert(sizeof(ButtonReport) == 59);

// What each of the 18 buttons does, three bytes per button.
ButtonReport BuildButtonReport(const ProfileData& profile);

} // namespace velmorant
