#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmorant::virtual_mouse {

// Checks one whole report as the mouse would: known kind, exact length in the buffer and in
// byte 1, selector, checksum (or the polling report's complement) and the macro's unit count.
// Returns why the report is refused, or nothing when it is sound.
std::optional<std::string> CheckReport(std::span<const std::uint8_t> report);

} // namespace velmorant::virtual_mouse
