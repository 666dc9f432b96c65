/*
 * Runs PreferredLanguages against small made-up environments, handed over through a callback, and
 * compares the returned language codes including their order.
 */
#include "lang/language_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velmorant {
namespace {

TEST(PreferredLanguages, FollowTheLocaleVariablesInTheirOrder)
{
    using Variables = std::map<std::string, std::string>;
    struct Case {
        Variables variables;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr"}},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "en_GB.UTF-8"}}, {"en"}},
        {{{"LANG", "de_AT.UTF-8@euro"}, {"LC_ALL", ""}}, {"de"}},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de_CH::pt_BR"}}, {"fr", "de", "pt", "en"}},
        {{{"LANG", "FR_ca"}, {"LANGUAGE", "fr_FR"}}, {"fr"}},
        // LANGUAGE alone asks for nothing, and the C locale wants English whatever it says.
        {{{"LANGUAGE", "de"}}, {}},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, {}},
    };
    for (const Case& c : cases) {
        // Behaves like getenv: null for a variable that is not set, but a pointer to an empty
        // string for one set to nothing, which keeps {"LC_ALL", ""} distinct from no LC_ALL. The
        // pointer stays valid because the case owns the string.
        const auto read = [&c](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        };
        // Printed on failure, as in "LANG=de_DE LC_ALL=POSIX ", since the cases have no names.
        std::string shown;
        for (const auto& [name, value] : c.variables)
            shown += name + "=" + value + " ";
        EXPECT_EQ(PreferredLanguages(read), c.expected) << shown;
    }
}

} // namespace
} // namespace velmorant
