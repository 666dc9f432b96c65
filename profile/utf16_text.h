#pragma once

#include "profile/little_endian.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmorant {

// A NUL-terminated UTF-16 string in a fixed field of Units code units, as stored in profiles and
// macro records. A field read from a file may lack its NUL; text() then stops at the field's end.
template <std::size_t Units>
struct Utf16Text {
    LeUint16 units[Units];

    static constexpr std::size_t kMaxLength = Units - 1;

    std::u16string text() const
    {
        std::u16string result;
        for (std::size_t i = 0; i < Units && units[i] != 0; ++i)
            result.push_back(static_cast<char16_t>(static_cast<std::uint16_t>(units[i])));
        return result;
    }

    bool empty() const { return units[0] == 0; }

    // Cuts a field that has no NUL to kMaxLength units; a terminated field keeps every byte.
    void terminate()
    {
        for (std::size_t i = 0; i < Units; ++i)
            if (units[i] == 0)
                return;
        units[Units - 1] = 0;
    }

    // Keeps at most kMaxLength units and the NUL; the rest of the field is cleared so that equal
    // names are equal bytes.
    void set(std::u16string_view value)
    {
        const std::size_t length = value.size() < kMaxLength ? value.size() : kMaxLength;
        for (std::size_t i = 0; i < Units; ++i)
            units[i] = i < length ? static_cast<std::uint16_t>(value[i]) : std::uint16_t{0};
    }
};

static_assert(sizeof(Utf16Text<24>) == 48 && alignof(Utf16Text<24>) == 1);

} // namespace velmorant
