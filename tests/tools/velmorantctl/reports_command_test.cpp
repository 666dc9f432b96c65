/*
 * Checks the hex lines RunReports() prints for a profile: a full apply, only the differences from
 * an applied profile with --since, and the long macro report cut into chunks with --wire. Each
 * test writes its profiles to the fixture's folder, runs the command on those files and compares
 * its output. The last two tests separate files that cannot be used from wrong arguments by exit
 * code, and both expect empty output.
 */
#include "profile/button_function.h"
#include "tests/tools/velmorantctl/command_fixture.h"

#include <fstream>

namespace velmorant::ctl::testing {
namespace {

const std::string kStart = "0c 0a 01 fe 01 fe 00 00 00 00";
const std::string kDefaultPolling = "06 09 01 01 fe 00 00 00 00";

// Entry 1 (button 2) plays one press of usage 0x04 with 100 ms.
void AssignMacro(ProfileData& profile)
{
    ButtonEntry& entry = profile.buttons[1];
    entry.function_code = Code(ButtonFunction::Macro);
    entry.macro_event_count = 1;
    entry.macro_events[0] = MacroEvent{0x04, kMacroPressed, 100};
}

// Each byte brings its own leading space, so Zeros(2) is " 00 00" and can directly follow a
// printed byte.
std::string Zeros(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " 00";
    return text;
}

class ReportsCommand : public CommandTest {};

TEST_F(ReportsCommand, FullApplyOfTheDefaultsPrintsFiveReports)
{
    const std::string file = Write("default.pro", *DefaultProfile());
    const CommandResult result = Run(RunReports, {file});
    EXPECT_EQ(result.exit_code, kExitOk);
    EXPECT_EQ(result.err, "");
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], kStart);
    EXPECT_EQ(lines[1].substr(0, 9), "04 38 01 ");
    // Each byte takes two digits and a space, except that the last has no space: 56 bytes make 167
    // characters. The report's second byte, 0x38, is that same 56.
    EXPECT_EQ(lines[1].size(), 56u * 3 - 1);
    EXPECT_EQ(lines[2], "05 0f 01 70 03 a8 00 00 ff 01 04 02 1f 00 00");
    EXPECT_EQ(lines[3], kDefaultPolling);
    EXPECT_EQ(lines[4].substr(0, 9), "08 3b 01 ");
    // The last five characters are the report's last two bytes.
    EXPECT_EQ(lines[4].substr(lines[4].size() - 5), "00 79");
}

TEST_F(ReportsCommand, SincePrintsOnlyWhatChanged)
{
    const auto applied = DefaultProfile();
    const std::string applied_file = Write("applied.pro", *applied);
    // A profile compared with itself has no differences, so nothing is printed and not even the
    // start report appears.
    EXPECT_EQ(Run(RunReports, {"--since", applied_file, applied_file}).out, "");

    auto current = std::make_unique<ProfileData>(*applied);
    // Two fields are set, yet one line is expected, without the start report that opens a full
    // apply.
    current->polling_rate = 0;
    current->move_mode = 1;
    const std::string file = Write("current.pro", *current);
    const CommandResult result = Run(RunReports, {"--since", applied_file, file});
    EXPECT_EQ(result.exit_code, kExitOk);
    EXPECT_EQ(result.out, "06 09 01 08 f7 00 00 00 00\n");
}

TEST_F(ReportsCommand, WirePrintsTheLongReportAsChunks)
{
    const auto applied = DefaultProfile();
    auto current = std::make_unique<ProfileData>(*applied);
    AssignMacro(*current);
    const std::string applied_file = Write("applied.pro", *applied);
    const std::string file = Write("current.pro", *current);

    // at(0) throws when nothing was printed, which fails the test instead of reading past the end.
    const std::string button = Lines(Run(RunReports, {"--since", applied_file, file}).out).at(0);
    // Body: mode, reserved ×3, repeat count 1, 20 zeros, 1 unit (0x0b 0x04), checksum 0x0011.
    const std::string chunk0 = "09 40 02 00 00 00 00 00 01" + Zeros(20) + " 01 0b 04" + Zeros(32);
    // Every chunk line holds 64 bytes: a 4-byte header, whose last byte counts the chunks from 0,
    // and room for 60 bytes of body. The 128-byte body therefore splits into 60, 60 and 8.
    const std::string chunk1 = "09 40 02 01" + Zeros(60);
    // The checksum is the sum of the body bytes before it: 0x01 + 0x01 + 0x0b + 0x04 = 0x11. It
    // ends the 8 body bytes left for this chunk, and zeros fill the rest.
    const std::string chunk2_tail = " 02" + Zeros(6) + " 00 11" + Zeros(52);

    struct Case {
        std::string wire;
        std::string chunk2_length;
    };
    // The wires differ only in the last chunk's length byte: the cable gives the full 0x40, the
    // receiver the 12 bytes in use, 4 of header and 8 of body. The padding is printed for both.
    for (const Case& test : {Case{"cable", "40"}, Case{"receiver", "0c"}}) {
        const CommandResult result = Run(RunReports,
                                         {"--wire", test.wire, "--since", applied_file, file});
        EXPECT_EQ(result.exit_code, kExitOk);
        const auto lines = Lines(result.out);
        ASSERT_EQ(lines.size(), 4u) << test.wire;
        EXPECT_EQ(lines[0], button); // short reports go on the wire as they are
        EXPECT_EQ(lines[1], chunk0) << test.wire;
        EXPECT_EQ(lines[2], chunk1) << test.wire;
        EXPECT_EQ(lines[3], "09 " + test.chunk2_length + " 02" + chunk2_tail) << test.wire;
    }
}

TEST_F(ReportsCommand, WithoutWireTheLongReportIsOneLine)
{
    auto profile = DefaultProfile();
    AssignMacro(*profile);
    const auto lines = Lines(Run(RunReports, {Write("macro.pro", *profile)}).out);
    // The five reports of a full apply, then the macro's long report.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5].substr(0, 9), "09 83 02 ");
    // Unsplit, the report has 131 bytes, 0x83 in its second byte: a 3-byte header and the 128
    // bytes of body.
    EXPECT_EQ(lines[5].size(), 131u * 3 - 1);
}

TEST_F(ReportsCommand, BadFilesExitTwoWithOneLine)
{
    const std::string good = Write("good.pro", *DefaultProfile());
    const std::string short_file = PathOf("short.pro");
    std::ofstream(short_file) << "not a profile";

    // The unusable file appears both as the profile and as the --since value, and the last case
    // passes a folder where a file belongs.
    const std::vector<std::vector<std::string>> uses = {
        {PathOf("missing.pro")},       {short_file},
        {"--since", short_file, good}, {"--since", good, PathOf("missing.pro")},
        {folder_.path().string()},
    };
    for (const auto& words : uses) {
        const CommandResult result = Run(RunReports, words);
        EXPECT_EQ(result.exit_code, kExitBadFile) << words.back();
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
        // rfind() from position 0 can match only at the start, so this checks the message's
        // prefix.
        EXPECT_EQ(result.err.rfind("velmorantctl reports: ", 0), 0u) << result.err;
    }
}

TEST_F(ReportsCommand, WrongUsageExitsOne)
{
    const std::string good = Write("good.pro", *DefaultProfile());
    // No file, two files, an unknown wire, a repeated option, --since taking the only file as its
    // value, --since with no value, and an unknown option. Where a file is named it is a good one,
    // so only the usage can be at fault.
    const std::vector<std::vector<std::string>> uses = {
        {},
        {good, good},
        {"--wire", "bluetooth", good},
        {"--wire", "cable", "--wire", "receiver", good},
        {"--since", good},
        {good, "--since"},
        {"--verbose", good},
    };
    for (const auto& words : uses) {
        const CommandResult result = Run(RunReports, words);
        EXPECT_EQ(result.exit_code, kExitUsage) << words.size();
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
    }
}

} // namespace
} // namespace velmorant::ctl::testing
