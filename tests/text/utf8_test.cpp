/*
 * Checks the UTF-8 and UTF-16 conversions against each other, and how each treats input it cannot
 * represent.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace velmorant {
namespace {

TEST(Utf8, ConvertsBothWays)
{
    // One character each of one, two, three and four bytes; the last becomes a surrogate pair, so
    // 10 bytes match 5 units.
    const std::string_view bytes = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::u16string text = u"A\u00e9\u20ac\U0001F600";
    EXPECT_EQ(Utf16FromUtf8(bytes), text);
    EXPECT_EQ(Utf8FromUtf16(text), bytes);
}

TEST(Utf8, RefusesMalformedBytes)
{
    for (std::string_view bytes : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                   "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xC3\x28"}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(Utf16FromUtf8(bytes), std::nullopt);
    }
}

TEST(Utf8, ReplacesUnpairedSurrogates)
{
    // Splitting the literal keeps b from being read as another hex digit.
    EXPECT_EQ(Utf8FromUtf16(u"a\xD800"
                            u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Utf8FromUtf16(u"\xDC00"), "\xEF\xBF\xBD");
}

} // namespace
} // namespace velmorant
