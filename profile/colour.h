#pragma once

#include <cstdint>

namespace velmorant {

// A colour as stored in profile blocks: R, G, B and a zero byte (the Windows COLORREF order).
struct Colour {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t zero;

    static constexpr Colour FromColorRef(std::uint32_t value)
    {
        return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value >> 16), 0};
    }
    // Controls show colours as ARGB with full alpha.
    constexpr std::uint32_t ToArgb() const
    {
        return 0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | std::uint32_t{b};
    }
    static constexpr Colour FromArgb(std::uint32_t argb)
    {
        return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                static_cast<std::uint8_t>(argb), 0};
    }

    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

static_assert(sizeof(Colour) == 4 && alignof(Colour) == 1);

} // namespace velmorant
