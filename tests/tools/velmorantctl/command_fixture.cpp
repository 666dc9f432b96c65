/*
 * Gives command tests their shared steps: build a path in the test's folder, write a profile
 * there, run a command in-process and split what it printed into lines.
 */
#include "tests/tools/velmorantctl/command_fixture.h"

#include "profile/profile_file.h"

#include <sstream>
#include <string_view>

namespace velmorant::ctl::testing {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string CommandTest::PathOf(const std::string& name) const
{
    return (folder_.path() / name).string();
}

std::string CommandTest::Write(const std::string& name, const ProfileData& profile) const
{
    const std::string path = PathOf(name);
    EXPECT_TRUE(WriteProfileFile(path, profile));
    return path;
}

CommandResult CommandTest::Run(Command command, const std::vector<std::string>& words)
{
    // The views borrow from words, which outlives the call.
    const std::vector<std::string_view> views(words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    const int exit_code = command(Arguments(views), out, err);
    return {exit_code, out.str(), err.str()};
}

} // namespace velmorant::ctl::testing
