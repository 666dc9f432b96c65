#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velmorant {

// A key of the main block as the layout types it: what it produces alone and with Shift (0 for
// nothing), and its virtual key on a US keyboard.
struct TypedKey {
    std::uint8_t position_virtual_key;
    char32_t unshifted;
    char32_t shifted;
};

// The virtual key of each key, in the same order, the way a Windows layout gives them: a key that
// types a Latin letter or a digit takes that letter's or digit's code, one that types , . - or +
// takes the code that Windows keeps for that character everywhere, and every other key its US
// position's code while that is free, else the first position code that no key took. Each code
// goes to one key at most.
std::vector<std::uint8_t> AssignVirtualKeys(std::span<const TypedKey> keys);

} // namespace velmorant
