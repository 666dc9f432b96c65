#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmorant::testing {

// Every line of the virtual mouse's --log that starts with this word ("cable", "receiver",
// "ble", "notify"), as the bytes after it, in order.
std::vector<std::vector<std::uint8_t>> LoggedWrites(const std::filesystem::path& log,
                                                    const std::string& wire);

} // namespace velmorant::testing
