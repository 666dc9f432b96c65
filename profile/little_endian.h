#pragma once

#include <cstdint>
#include <type_traits>

namespace velmorant {

// Stored and sent blocks are little-endian on every host. These wrappers keep the bytes in that
// order and have alignment 1, so a struct built from them has no padding and can be copied to and
// from a file byte for byte.
class LeUint16 {
public:
    constexpr LeUint16() = default;
    constexpr LeUint16(std::uint16_t value)
        : bytes_{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)}
    {}
    constexpr operator std::uint16_t() const
    {
        return static_cast<std::uint16_t>(bytes_[0] | (bytes_[1] << 8));
    }

private:
    std::uint8_t bytes_[2];
};

class LeInt32 {
public:
    constexpr LeInt32() = default;
    constexpr LeInt32(std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes_[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    constexpr operator std::int32_t() const
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= std::uint32_t{bytes_[i]} << (8 * i);
        return static_cast<std::int32_t>(bits);
    }
    // The low byte is what most reports carry of a 32-bit field.
    constexpr std::uint8_t low_byte() const { return bytes_[0]; }

private:
    std::uint8_t bytes_[4];
};

static_assert(sizeof(LeUint16) == 2 && alignof(LeUint16) == 1);
static_assert(sizeof(LeInt32) == 4 && alignof(LeInt32) == 1);
// Trivial, so that blocks of them are trivial too: value-initialised blocks are all zeros.
static_assert(std::is_trivial_v<LeInt32> && std::is_trivial_v<LeUint16>);

} // namespace velmorant
