/*
 * Runs RunKeys() in-process with string streams and checks its table of virtual keys, its exit
 * codes and its error text. RunKeysWith() gathers all three into one CommandRun for the tests to
 * inspect.
 */
#include "tools/velmorantctl/commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace velmorant::ctl {
namespace {

struct CommandRun {
    int exit_code;
    std::vector<std::string> lines;
    std::string err;
};

CommandRun RunKeysWith(std::vector<std::string_view> args)
{
    std::ostringstream out;
    std::ostringstream err;
    // Braced initialisers are evaluated left to right, so RunKeys() has already written its errors
    // when err.str() is read.
    CommandRun run{RunKeys(args, out, err), {}, err.str()};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(line);
    return run;
}

TEST(KeysCommand, PrintsEveryVirtualKeyOnTheGivenLayout)
{
    const CommandRun run = RunKeysWith({"--layout", "fr"});
    ASSERT_EQ(run.exit_code, kExitOk);
    // This must be an ASSERT, since the checks below index the vector directly by virtual-key
    // code, up to 0xFF.
    ASSERT_EQ(run.lines.size(), 256u);
    // The test binary has no skin beside it, so language keys stand for their texts.
    EXPECT_EQ(run.lines[0x00], "00\t-\t");
    EXPECT_EQ(run.lines[0x0D], "0d\t28\tkey_Enter");
    EXPECT_EQ(run.lines[0x10], "10\t-\tkey_LShift");
    EXPECT_EQ(run.lines[0x32], "32\t1f\t\u00c9");
    EXPECT_EQ(run.lines[0x41], "41\t14\tA");
    EXPECT_EQ(run.lines[0xE2], "e2\t-\t<");
    EXPECT_EQ(run.lines[0xFF], "ff\t-\t");
    // The part after the colon picks a variant of the layout.
    EXPECT_EQ(RunKeysWith({"--layout", "de:nodeadkeys"}).lines[0x5A], "5a\t1c\tZ");
}

TEST(KeysCommand, RefusesAnUnknownLayoutOnOneLine)
{
    const CommandRun run = RunKeysWith({"--layout", "xx:yy"});
    EXPECT_EQ(run.exit_code, kExitUsage);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_EQ(run.err, "velmorantctl keys: unknown keyboard layout 'xx:yy'\n");
}

TEST(KeysCommand, RefusesOtherArguments)
{
    // In order: an option without its value, an empty value, a layout without the option, and a
    // word too many.
    const std::vector<std::string_view> wrong[] = {
        {"--layout"}, {"--layout", ""}, {"fr"}, {"--layout", "fr", "x"}};
    for (const std::vector<std::string_view>& args : wrong) {
        const CommandRun run = RunKeysWith(args);
        EXPECT_EQ(run.exit_code, kExitUsage);
        EXPECT_TRUE(run.lines.empty());
        EXPECT_FALSE(run.err.empty());
    }
}

} // namespace
} // namespace velmorant::ctl
