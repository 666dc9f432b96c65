/*
 * Checks FoldCase() on single UTF-16 units: a table of capital and small letters from several
 * scripts must fold to the small one, and a list of other units must come back unchanged.
 */
#include "text/case_fold.h"

#include <gtest/gtest.h>

#include <ios>

namespace velmorant {
namespace {

TEST(CaseFold, FoldsSimplePairsAndNothingElse)
{
    struct Case {
        char16_t capital;
        char16_t small;
    };
    const Case pairs[] = {
        {u'A', u'a'},           {u'Z', u'z'},           {u'\u00C9', u'\u00E9'},
        {u'\u00DE', u'\u00FE'}, {u'\u0178', u'\u00FF'}, {u'\u0100', u'\u0101'},
        {u'\u0141', u'\u0142'}, {u'\u017D', u'\u017E'}, {u'\u0386', u'\u03AC'},
        {u'\u038F', u'\u03CE'}, {u'\u03A9', u'\u03C9'}, {u'\u0401', u'\u0451'},
        {u'\u0416', u'\u0436'}, {u'\u0490', u'\u0491'}, {u'\u04C0', u'\u04CF'},
        {u'\u0531', u'\u0561'}, {u'\u1E94', u'\u1E95'}, {u'\u1EA0', u'\u1EA1'},
        {u'\uFF21', u'\uFF41'},
    };
    for (const Case& c : pairs) {
        EXPECT_EQ(FoldCase(c.capital), c.small) << std::hex << int(c.capital);
        // A small letter maps to itself, so folding twice equals folding once. The cast to int
        // makes a failure print the code in hex, such as c9.
        EXPECT_EQ(FoldCase(c.small), c.small) << std::hex << int(c.small);
    }
    // Not simple pairs, or not letters: left alone.
    for (const char16_t unit :
         {u'_', u'0', u'\u00D7', u'\u00DF', u'\u0130', u'\u0131', u'\u03A2', u'\u1E9E', u'\uFFFF'})
        EXPECT_EQ(FoldCase(unit), unit) << std::hex << int(unit);
}

} // namespace
} // namespace velmorant
