#include "ui/leading_integer.h"

#include <QString>

#include <gtest/gtest.h>

#include <limits>

namespace velmorant {
namespace {

TEST(LeadingIntegerTest, ReadsLikeAStandardDecimalConversion)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        const char16_t* text;
        int value;
    } cases[] = {
        {u"12345", 12345},
        {u"", 0},
        {u"abc", 0},
        {u"  42", 42},
        {u"\t+7", 7},
        {u"-5", -5},
        {u"25a7", 25},
        {u"007", 7},
        {u"- 5", 0},
        {u"+", 0},
        // Beyond int: the nearest end, not an overflow.
        {u"2147483647", kMax},
        {u"2147483648", kMax},
        {u"99999999999999999999", kMax},
        {u"-2147483648", kMin},
        {u"-2147483649", kMin},
        // Digits of other scripts are not decimal digits here.
        {u"\u0661\u0662", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingInteger(QStringView(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

} // namespace
} // namespace velmorant
