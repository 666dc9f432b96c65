/*
 * Runs the show command on profile files and compares its JSON, exit code and error text with
 * exact strings. The tests take the default profile, change it in memory where needed, write it
 * through the fixture and hand the resulting path to Run, so a check covers reading the file as
 * well as printing it. The last test leaves the command out and looks up all 256 byte values in
 * the table of button function names.
 */
#include "profile/button_function.h"
#include "profile/button_function_names.h"
#include "tests/tools/velmorantctl/command_fixture.h"

#include <set>

namespace velmorant::ctl::testing {
namespace {

class ShowCommand : public CommandTest {};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(ShowCommand, DefaultProfileAsJson)
{
    const CommandResult result = Run(RunShow, {Write("default.pro", *DefaultProfile())});
    EXPECT_EQ(result.exit_code, kExitOk);
    EXPECT_EQ(result.err, "");
    const std::string& json = result.out;
    // With a start position of 0, rfind can match only at index 0, so this tests how the text
    // begins and not merely that the part occurs.
    EXPECT_EQ(json.rfind("{\n  \"profile_name\": \"Default\",\n", 0), 0u);
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
    EXPECT_TRUE(Contains(json, "\n  \"dpi_x\": [16, 32, 48, 64, 100, 220, 0, 0],\n"));
    EXPECT_TRUE(Contains(json, "\n  \"light_color\": {\n"
                               "    \"r\": 0,\n"
                               "    \"g\": 0,\n"
                               "    \"b\": 255\n"
                               "  },\n"));
    // Code and name are matched as one piece, because found separately they could come from
    // different entries.
    EXPECT_TRUE(Contains(json, "\"function_code\": 57,\n      \"function_name\": \"code 57\",\n"));
    EXPECT_TRUE(Contains(json, "\"reserved_index\": -1,"));
    EXPECT_TRUE(Contains(json, "\"macro_events\": []"));
    // 24 entries, none of them beyond the file's block.
    std::size_t entries = 0;
    for (std::size_t at = json.find("\"button_index\""); at != std::string::npos;
         at = json.find("\"button_index\"", at + 1))
        ++entries;
    EXPECT_EQ(entries, 24u);
}

TEST_F(ShowCommand, NamesAreEscapedUtf8AndMacrosListTheirEvents)
{
    auto profile = DefaultProfile();
    // One name covers the escapes: U+00EB takes two UTF-8 bytes, the quotes and the backslash gain
    // a backslash, the tab is written as an escape, and U+1F5B1 is held as the surrogates D83D
    // DDB1.
    profile->profile_name.set(u"Zo\u00eb \"1\"\\\t\U0001F5B1");
    ButtonEntry& entry = profile->buttons[3];
    entry.function_code = Code(ButtonFunction::Macro);
    entry.macro_name.set(u"copy");
    entry.macro_event_count = 2;
    entry.macro_events[0] = MacroEvent{0x04, kMacroPressed, 100};
    entry.macro_events[1] = MacroEvent{0x04, kMacroReleased, 65535};
    entry.macro_events[2] = MacroEvent{0x09, kMacroPressed, 7}; // past the count: not shown
    profile->buttons[5].function_code = 200;

    const std::string json = Run(RunShow, {Write("named.pro", *profile)}).out;
    // UTF-8 for the non-ASCII units, the pair of surrogates as one 4-byte character.
    EXPECT_TRUE(
        Contains(json, "\"profile_name\": \"Zo\xC3\xAB \\\"1\\\"\\\\\\t\xF0\x9F\x96\xB1\","))
        << json;
    EXPECT_TRUE(Contains(json, "\"function_name\": \"macro\","));
    EXPECT_TRUE(Contains(json, "\"macro_name\": \"copy\","));
    // The closing bracket follows the second event directly, so printing the third one as well
    // would break this match.
    EXPECT_TRUE(Contains(json, "\"macro_events\": [\n"
                               "        {\n"
                               "          \"key_code\": 4,\n"
                               "          \"action\": 1,\n"
                               "          \"delay_ms\": 100\n"
                               "        },\n"
                               "        {\n"
                               "          \"key_code\": 4,\n"
                               "          \"action\": 2,\n"
                               "          \"delay_ms\": 65535\n"
                               "        }\n"
                               "      ]\n"));
    // A code without a name gives a JSON null, not an empty string.
    EXPECT_TRUE(Contains(json, "\"function_code\": 200,\n      \"function_name\": null,"));
}

TEST_F(ShowCommand, BadFileAndUsage)
{
    const CommandResult missing = Run(RunShow, {PathOf("missing.pro")});
    EXPECT_EQ(missing.exit_code, kExitBadFile);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(Lines(missing.err).size(), 1u);

    // Exactly one path is wanted: none, two, or an option in its place are all usage errors.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, {"a.pro", "b.pro"}, {"--all"}})
        EXPECT_EQ(Run(RunShow, words).exit_code, kExitUsage);
}

TEST(ButtonFunctionNames, EveryStoredCodeHasItsOwnName)
{
    struct Case {
        std::uint8_t code;
        std::string_view name;
    };
    const Case cases[] = {
        {0, "button disabled"},
        {1, "left click"},
        {16, "keyboard shortcut"},
        {17, "macro"},
        {39, "undo"},
        {57, "code 57"},
        {89, "my computer"},
        {15, ""},
        {19, ""},
        {115, ""},
        {255, ""},
    };
    // The int keeps a failure readable, since a std::uint8_t would be streamed as a character.
    for (const Case& test : cases)
        EXPECT_EQ(ButtonFunctionName(test.code), test.name) << int{test.code};

    std::set<std::string_view> names;
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const std::string_view name = ButtonFunctionName(static_cast<std::uint8_t>(code));
        if (name.empty())
            continue;
        ++named;
        // insert gives false in second for a name already in the set, so two codes sharing a name
        // fail here.
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_EQ(named, 58); // every code of ButtonFunction
}

} // namespace
} // namespace velmorant::ctl::testing
