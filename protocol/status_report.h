#pragma once

#include "protocol/status_word.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmorant {

// The status input report on the vendor-defined interface, the same four bytes as a Bluetooth LE
// notification. Its report id doubles as the code's low byte.
inline constexpr std::uint8_t kStatusReportId = kStatusCodeLowByte;
inline constexpr std::size_t kStatusReportLength = 4;
inline constexpr std::size_t kStatusCodeLow = 0;
inline constexpr std::size_t kStatusCodeHigh = 1;
inline constexpr std::size_t kStatusValueLow = 2;
inline constexpr std::size_t kStatusValueHigh = 3;

std::array<std::uint8_t, kStatusReportLength> EncodeStatusReport(StatusWord status);

// Input reports with another id or shorter than four bytes carry no status word.
std::optional<StatusWord> DecodeStatusReport(std::span<const std::uint8_t> report);

} // namespace velmorant
