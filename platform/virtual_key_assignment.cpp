/*
 * Hands out virtual keys in rounds, from the strongest claim to the weakest: letters and digits,
 * punctuation, the key's own position, then leftover position codes. Earlier rounds win, since
 * assign skips keys already served and codes already taken.
 */
#include "platform/virtual_key_assignment.h"

#include <array>

namespace velmorant {
namespace {

std::uint8_t LetterOrDigitVirtualKey(char32_t character)
{
    if (character >= U'a' && character <= U'z')
        return static_cast<std::uint8_t>('A' + (character - U'a'));
    if ((character >= U'A' && character <= U'Z') || (character >= U'0' && character <= U'9'))
        return static_cast<std::uint8_t>(character);
    return 0;
}

std::uint8_t PunctuationVirtualKey(char32_t character)
{
    switch (character) {
    case U',':
        return 0xBC;
    case U'.':
        return 0xBE;
    case U'-':
        return 0xBD;
    case U'+':
        return 0xBB;
    default:
        return 0;
    }
}

} // namespace

std::vector<std::uint8_t> AssignVirtualKeys(std::span<const TypedKey> keys)
{
    std::vector<std::uint8_t> assigned(keys.size(), 0);
    std::array<bool, 256> taken{};
    auto assign = [&](std::size_t index, std::uint8_t virtual_key) {
        if (assigned[index] != 0 || virtual_key == 0 || taken[virtual_key])
            return;
        assigned[index] = virtual_key;
        taken[virtual_key] = true;
    };

    // The unshifted characters first everywhere, so that a key typing "1" alone wins over one
    // typing it with Shift.
    for (auto by_character : {LetterOrDigitVirtualKey, PunctuationVirtualKey}) {
        // A key typing - alone and 6 with Shift gets 0x36 if no key types 6 alone, because both
        // letter and digit rounds run before punctuation.
        for (std::size_t i = 0; i < keys.size(); ++i)
            assign(i, by_character(keys[i].unshifted));
        for (std::size_t i = 0; i < keys.size(); ++i)
            assign(i, by_character(keys[i].shifted));
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        assign(i, keys[i].position_virtual_key);
    // With positions 0x41 and 0x42, a first key typing b takes 0x42, so a second key that types
    // neither letter, digit nor listed punctuation gets the leftover 0x41. Codes stay taken, so
    // next_free need not move back.
    std::size_t next_free = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        while (assigned[i] == 0 && next_free < keys.size())
            assign(i, keys[next_free++].position_virtual_key);
    }
    return assigned;
}

} // namespace velmorant
