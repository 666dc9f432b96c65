#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmorant::testing {

template <std::size_t N>
std::vector<std::uint8_t> Bytes(const std::array<std::uint8_t, N>& report)
{
    return {report.begin(), report.end()};
}

// Bytes [first, first + count) of a report, to compare one field's bytes.
template <typename Container>
std::vector<std::uint8_t> Slice(const Container& report, std::size_t first, std::size_t count)
{
    return {report.begin() + static_cast<std::ptrdiff_t>(first),
            report.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

} // namespace velmorant::testing
