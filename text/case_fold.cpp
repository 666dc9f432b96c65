#include "text/case_fold.h"

#include <cstdint>

namespace velmorant {
namespace {

// Either a block of capitals at a fixed distance from their small letters, or a run of pairs
// in which each capital is followed by its small letter.
struct CaseRange {
    char16_t first;
    char16_t last;
    std::int16_t offset; // 0 for a run of pairs
};

constexpr CaseRange kCaseRanges[] = {
    {0x0041, 0x005A, 32}, // Basic Latin
    {0x00C0, 0x00D6, 32}, // Latin-1, without the multiplication sign
    {0x00D8, 0x00DE, 32},   {0x0100, 0x012F, 0}, // Latin Extended-A
    {0x0132, 0x0137, 0},    {0x0139, 0x0148, 0},  {0x014A, 0x0177, 0},
    {0x0178, 0x0178, -121}, // Y with diaeresis
    {0x0179, 0x017E, 0},    {0x01CD, 0x01DC, 0}, // Latin Extended-B
    {0x01DE, 0x01EF, 0},    {0x01F8, 0x021F, 0},  {0x0222, 0x0233, 0},
    {0x0386, 0x0386, 38}, // Greek with tonos
    {0x0388, 0x038A, 37},   {0x038C, 0x038C, 64}, {0x038E, 0x038F, 63},
    {0x0391, 0x03A1, 32}, // Greek
    {0x03A3, 0x03AB, 32},   {0x03D8, 0x03EF, 0},  {0x0400, 0x040F, 80}, // Cyrillic
    {0x0410, 0x042F, 32},   {0x0460, 0x0481, 0},  {0x048A, 0x04BF, 0},
    {0x04C0, 0x04C0, 15},   {0x04C1, 0x04CE, 0},  {0x04D0, 0x052F, 0},
    {0x0531, 0x0556, 48}, // Armenian
    {0x1E00, 0x1E95, 0}, // Latin Extended Additional
    {0x1EA0, 0x1EFF, 0},    {0xFF21, 0xFF3A, 32}, // full-width Latin
};

} // namespace

char16_t FoldCase(char16_t unit)
{
    for (const CaseRange& range : kCaseRanges) {
        if (unit < range.first)
            return unit;
        if (unit > range.last)
            continue;
        if (range.offset != 0)
            return static_cast<char16_t>(unit + range.offset);
        return ((unit - range.first) & 1) == 0 ? static_cast<char16_t>(unit + 1) : unit;
    }
    return unit;
}

} // namespace velmorant
