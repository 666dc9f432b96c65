#pragma once

#include <cstdint>
#include <string_view>

namespace velmorant {

// The lower-case name of a function_code, as tools show it; empty for a code the program never
// stores.
std::string_view ButtonFunctionName(std::uint8_t function_code);

} // namespace velmorant
