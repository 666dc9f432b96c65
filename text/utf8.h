#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmorant {

// Nothing when the bytes are not well-formed UTF-8 (overlong forms, surrogates and values above
// U+10FFFF included).
std::optional<std::u16string> Utf16FromUtf8(std::string_view bytes);

// An unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

// Appends one code point (at most U+10FFFF, not a surrogate) as UTF-16.
void AppendUtf16(std::u16string& text, char32_t code_point);

} // namespace velmorant
