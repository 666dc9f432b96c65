/*
 * Checks the two name helpers that lists of macros and lists of profiles share: the lookup that
 * ignores case, and the search for a free name. Both run on real records, because the stored name
 * field has a fixed length and cuts or fills what it is given. The expected results therefore
 * depend on the field's size as much as on the text.
 */
#include "macro/macro_store.h"
#include "profile/name_rules.h"
#include "profile/profile_defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmorant {
namespace {

MacroList MacrosNamed(const std::vector<std::u16string>& names)
{
    MacroList macros;
    for (const std::u16string& name : names) {
        macros.push_back(std::make_unique<MacroRecord>());
        macros.back()->name.set(name);
    }
    return macros;
}

TEST(NameRules, NameExistsIgnoresCaseOnBothKindsOfList)
{
    const MacroList macros = MacrosNamed({u"Fire", u"\u00C9clair"});
    EXPECT_TRUE(NameExists(macros, u"fIRE"));
    EXPECT_TRUE(NameExists(macros, u"\u00E9CLAIR"));
    EXPECT_FALSE(NameExists(macros, u"Fir"));
    // Names are compared whole and untrimmed, so neither a prefix nor a trailing space counts as a
    // match.
    EXPECT_FALSE(NameExists(macros, u"Fire "));
    EXPECT_FALSE(NameExists(MacroList{}, u""));

    std::vector<std::unique_ptr<ProfileData>> profiles;
    profiles.push_back(std::make_unique<ProfileData>());
    MakeNewProfile(*profiles.back(), u"Work");
    EXPECT_TRUE(NameExists(profiles, u"WORK"));
    EXPECT_FALSE(NameExists(profiles, u"Play"));
}

TEST(NameRules, NameExistsStopsAtTheFieldEndWithoutANul)
{
    // The fill overwrites all 24 units, so no terminator is left. The lookup must stop at the
    // field's end: 24 units match and 25 do not.
    MacroList macros = MacrosNamed({u""});
    for (auto& unit : macros[0]->name.units)
        unit = u'x';
    EXPECT_TRUE(NameExists(macros, std::u16string(24, u'x')));
    EXPECT_FALSE(NameExists(macros, std::u16string(25, u'x')));
}

TEST(NameRules, MakeUniqueNameNumbersFromOneAndFitsTheField)
{
    const std::u16string long23(23, u'm');
    const std::u16string long60(60, u'p');
    struct Case {
        std::vector<std::u16string> taken;
        std::u16string wanted;
        std::u16string expected;
    };
    // The number is the first free one, so a gap is used: with a_1, a_2 and a_4 taken, A becomes
    // A_3. The result keeps the case of the wanted name, not of the taken one.
    const Case cases[] = {
        {{}, u"Macro1", u"Macro1"},
        {{u"Other"}, u"Macro1", u"Macro1"},
        {{u"macro1"}, u"Macro1", u"Macro1_1"},
        {{u"MACRO1", u"macro1_1"}, u"Macro1", u"Macro1_2"},
        {{u"a", u"a_1", u"a_2", u"a_4"}, u"A", u"A_3"},
        // A numbered name that would not fit 23 units gives up letters of its base, not its number.
        {{long23}, long23, std::u16string(21, u'm') + u"_1"},
        {{long23, std::u16string(21, u'm') + u"_1"}, long23, std::u16string(21, u'm') + u"_2"},
        // A wanted name longer than the field is what the field would keep of it.
        {{}, std::u16string(30, u'q'), std::u16string(23, u'q')},
        {{std::u16string(23, u'q')}, std::u16string(30, u'q'), std::u16string(21, u'q') + u"_1"},
    };
    for (const Case& c : cases) {
        const MacroList macros = MacrosNamed(c.taken);
        EXPECT_EQ(MakeUniqueName(macros, c.wanted), c.expected);
    }

    std::vector<std::unique_ptr<ProfileData>> profiles;
    profiles.push_back(std::make_unique<ProfileData>());
    MakeNewProfile(*profiles.back(), long60);
    // For profiles the numbered name is expected to be 51 units long, 49 of the base and two for
    // the number.
    EXPECT_EQ(MakeUniqueName(profiles, long60), std::u16string(49, u'p') + u"_1");
}

} // namespace
} // namespace velmorant
