/*
 * Converts text between UTF-8 and UTF-16, treating bad input differently in each direction.
 * Decoding UTF-8 is strict and gives up on the whole text at the first malformed sequence, while
 * encoding from UTF-16 always succeeds and replaces unpaired surrogates. Both go through single
 * code points, which the two Append functions write out.
 */
#include "text/utf8.h"

namespace velmorant {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsSurrogate(char32_t code_point)
{
    return code_point >= 0xD800 && code_point <= 0xDFFF;
}

// Expects a code point up to 0x10FFFF that is not a surrogate; the caller sees to both. For
// example, 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& bytes, char32_t code_point)
{
    if (code_point < 0x80) {
        bytes.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        bytes.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        bytes.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

} // namespace

void AppendUtf16(std::u16string& text, char32_t code_point)
{
    if (code_point < 0x10000) {
        text.push_back(static_cast<char16_t>(code_point));
        return;
    }
    // The 20 bits left are split into two halves of ten: 0x1F600 gives offset 0xF600 and the pair
    // D83D DE00.
    const char32_t offset = code_point - 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 | (offset >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 | (offset & 0x3FF)));
}

// Empty input gives an empty string, not nullopt.
std::optional<std::u16string> Utf16FromUtf8(std::string_view bytes)
{
    std::u16string text;
    // Enough for any input, since sequences of one to three bytes give one unit and four bytes
    // give two.
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code_point = 0;
        // Least value that needs this length. It rejects overlong forms such as C0 80, which
        // decodes to 0 but needs at least 0x80.
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1;
            code_point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code_point = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code_point = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code_point = lead & 0x07;
            smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        // Must come before the loop below, which reads up to length - 1 bytes past the lead.
        if (bytes.size() - i < length)
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto continuation = static_cast<unsigned char>(bytes[i + k]);
            if ((continuation & 0xC0) != 0x80)
                return std::nullopt;
            code_point = (code_point << 6) | (continuation & 0x3F);
        }
        // The upper limit is needed because four bytes can hold more than Unicode allows: F4 90 80
        // 80 decodes to 0x110000.
        if (code_point < smallest || code_point > 0x10FFFF || IsSurrogate(code_point))
            return std::nullopt;
        AppendUtf16(text, code_point);
        i += length;
    }
    return text;
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(bytes, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // Skips the low half, which would otherwise be taken for an unpaired surrogate.
            ++i;
        } else {
            // An unpaired surrogate has no valid UTF-8 form, so it becomes EF BF BD and the
            // original unit cannot be recovered.
            AppendUtf8(bytes, IsSurrogate(unit) ? kReplacementCharacter : unit);
        }
    }
    return bytes;
}

} // namespace velmorant
