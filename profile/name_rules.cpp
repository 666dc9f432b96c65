/*
 * Spells a number in UTF-16 by widening its ASCII digits one by one.
 */
#include "profile/name_rules.h"

namespace velmorant {

std::u16string DecimalText(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace velmorant
