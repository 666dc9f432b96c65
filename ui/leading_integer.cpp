/*
 * Reads a leading int in one pass over blanks, sign and digits, clamping where the number would
 * overflow.
 */
#include "ui/leading_integer.h"

#include <limits>

namespace velmorant {

int LeadingInteger(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\n' ||
                                text[at] == u'\r' || text[at] == u'\v' || text[at] == u'\f'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    constexpr int kLowest = std::numeric_limits<int>::min();
    int value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        const int digit = text[at].unicode() - u'0';
        // Tests before multiplying, so the int never overflows: at -214748364 a digit 8 still fits
        // and gives -2147483648, while a 9 makes the limit -214748363 and clamps.
        if (value < (kLowest + digit) / 10) {
            value = kLowest;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The lowest int has no positive counterpart, so "2147483648" gives 2147483647.
    return value == kLowest ? std::numeric_limits<int>::max() : -value;
}

} // namespace velmorant
