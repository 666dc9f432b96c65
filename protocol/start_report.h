#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmorant {

inline constexpr std::size_t kStartReportLength = 10;
using StartReport = std::array<std::uint8_t, kStartReportLength>;
static_assert(sizeof(StartReport) == 10);

// Sent only at the head of a full apply; it carries nothing of the profile.
StartReport BuildStartReport();

} // namespace velmorant
