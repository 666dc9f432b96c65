/*
 * Runs RunNew() in a temporary folder and checks the profile file it writes, the names it refuses,
 * and how wrong usage differs from a path that cannot be written.
 */
#include "profile/profile_defaults.h"
#include "profile/profile_file.h"
#include "tests/tools/velmorantctl/command_fixture.h"

#include <cstring>

namespace velmorant::ctl::testing {
namespace {

class NewCommand : public CommandTest {};

TEST_F(NewCommand, WritesADefaultProfileWithTheName)
{
    const std::string path = PathOf("new.pro");
    const CommandResult result = Run(RunNew, {"Sp\xC3\xA4t", path});
    EXPECT_EQ(result.exit_code, kExitOk);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");

    std::string error;
    const auto written = ReadProfileFile(path, error);
    ASSERT_NE(written, nullptr) << error;
    auto expected = std::make_unique<ProfileData>();
    MakeNewProfile(*expected, u"Sp\u00e4t");
    // Comparing the raw bytes covers the whole structure, including whatever follows the name in
    // its buffer, so a stray byte anywhere fails the test.
    EXPECT_EQ(std::memcmp(written.get(), expected.get(), sizeof(ProfileData)), 0);
}

TEST_F(NewCommand, RefusesNamesThatDoNotFit)
{
    const std::string path = PathOf("new.pro");
    // An empty name, one character too many, a UTF-8 sequence cut short, and an embedded NUL,
    // which needs the explicit length 3 to get past the literal's own terminator.
    const std::vector<std::string> names = {"", std::string(100, 'x'), "\xC3",
                                            std::string("a\0b", 3)};
    for (const std::string& name : names) {
        const CommandResult result = Run(RunNew, {name, path});
        EXPECT_EQ(result.exit_code, kExitUsage) << name.size();
        EXPECT_EQ(Lines(result.err).size(), 1u);
    }
    // The refusals must leave no file behind; 99 characters then succeed on the same path, which
    // puts the limit between 99 and 100.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Run(RunNew, {std::string(99, 'x'), path}).exit_code, kExitOk);
}

TEST_F(NewCommand, UsageAndUnwritablePath)
{
    EXPECT_EQ(Run(RunNew, {"Name"}).exit_code, kExitUsage);
    EXPECT_EQ(Run(RunNew, {"Name", "a.pro", "b.pro"}).exit_code, kExitUsage);

    // The arguments are well formed here and only the parent folder is missing, so the exit code
    // blames the file and not the usage.
    const CommandResult result = Run(RunNew, {"Name", PathOf("no-such-folder/new.pro")});
    EXPECT_EQ(result.exit_code, kExitBadFile);
    EXPECT_EQ(Lines(result.err).size(), 1u);
}

} // namespace
} // namespace velmorant::ctl::testing
