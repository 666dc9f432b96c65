// velmorantctl apply against the virtual mouse, through the real driver libraries and with
// the real pauses: what reaches the mouse must be exactly the reports of a full apply.

#include "profile/button_function.h"
#include "profile/profile_defaults.h"
#include "profile/profile_file.h"
#include "protocol/apply_reports.h"
#include "protocol/long_report_chunks.h"
#include "tests/profile/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX has the program declare this itself, and Spawn reads it to pass the test's own environment
// on.
extern char** environ;

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The environment variable wins over the folder compiled in, so the same test binary can run
// against programs built or installed elsewhere.
fs::path BinFolder()
{
    const char* folder = std::getenv("VELMORANT_BIN_DIR");
    return folder ? fs::path(folder) : fs::path(VELMORANT_BUILT_BIN_DIR);
}

// Starts words[0] with its standard output sent to a file and returns the child's pid, or -1 if it
// could not be started. The path must be complete, because posix_spawn does not search PATH.
// Standard error stays that of the test.
pid_t Spawn(const std::vector<std::string>& words, const std::vector<std::string>& extra_environment,
            const fs::path& output)
{
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // The extra entries go in front of the inherited ones, so a lookup that stops at the first
    // match finds the test's value even when the variable is already set outside.
    std::vector<std::string> environment(extra_environment);
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    // These pointers lead into the strings of environment, so that vector must not grow or change
    // any more once this list is being filled.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the file at each start, so after several runs in one test it holds only the
    // output of the last.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks until the child ends. An exit with code 3 gives 3, while a child killed by a signal gives
// -1, which no exit code can equal.
int Wait(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The virtual mouse for the length of one test.
class VirtualMouse {
public:
    // attached: "--cable", "--receiver", or nothing for a mouse on neither.
    VirtualMouse(const fs::path& folder, std::vector<std::string> attached)
        : socket_(folder / "mouse.sock"), log_(folder / "mouse.log")
    {
        std::vector<std::string> words = {(BinFolder() / "velmorant-virtual-mouse").string(),
                                          "--socket", socket_.string(), "--log", log_.string()};
        words.insert(words.end(), attached.begin(), attached.end());
        pid_ = Spawn(words, {}, folder / "mouse.out");
        // The socket file is the sign that the mouse is ready. The loop looks for it up to 500
        // times, 10 ms apart, so about 5 seconds pass before it gives up and running() reports
        // false.
        for (int i = 0; i < 500 && pid_ > 0 && !fs::exists(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~VirtualMouse()
    {
        // The check matters: kill with pid -1 would signal every process the user may signal, and
        // waitpid with -1 would wait for any child.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waiting reaps the child and makes sure it has ended before the fixture's folder,
            // which outlives this object, goes away.
            Wait(pid_);
        }
    }

    bool running() const { return pid_ > 0 && fs::exists(socket_); }
    const fs::path& socket() const { return socket_; }

    // Every write the mouse received on the wire, in order.
    std::vector<Bytes> Writes(const std::string& wire) const
    {
        // Each log line is a wire name followed by hex bytes. For the wire "cable", a line "cable
        // 03 0f" becomes {3, 15}, and lines of another wire are skipped.
        std::vector<Bytes> writes;
        std::ifstream in(log_);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first != wire)
                continue;
            Bytes bytes;
            std::string hex;
            while (words >> hex)
                bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
            writes.push_back(std::move(bytes));
        }
        return writes;
    }

private:
    fs::path socket_;
    fs::path log_;
    pid_t pid_ = -1;
};

// Gives each listed button a macro of four events, leaving the others as MakeNewProfile set them.
// An entry is used directly as an index, so it must lie within profile.buttons.
ProfileData ProfileWithMacros(std::initializer_list<int> entries)
{
    ProfileData profile{};
    MakeNewProfile(profile, u"Macros");
    for (const int entry : entries) {
        ButtonEntry& button = profile.buttons[entry];
        button.function_code = static_cast<std::uint8_t>(ButtonFunction::Macro);
        button.macro_repeat_count = 1;
        button.macro_event_count = 4;
        // The code depends on the entry: 2 gives 6 and 7 gives 11. A macro sent for the wrong
        // button therefore shows up as different bytes.
        button.macro_events[0] = {static_cast<std::uint8_t>(4 + entry), kMacroPressed, 30};
        button.macro_events[1] = {static_cast<std::uint8_t>(4 + entry), kMacroReleased, 30};
        // 1200 does not fit in one byte, so the comparison also covers a value wider than that.
        button.macro_events[2] = {kMacroLeftButton, kMacroPressed, 1200};
        button.macro_events[3] = {kMacroLeftButton, kMacroReleased, 10};
    }
    return profile;
}

// What one full apply puts on the wire: the short reports whole, the long ones as chunks.
std::vector<Bytes> ExpectedWrites(const ProfileData& profile, Wire wire)
{
    // Built with the same report and chunk functions as the product code, so these tests check
    // order, count and transport, not the byte layout itself.
    std::vector<Bytes> writes;
    for (const Report& report : ReportsForApply(profile, profile, true)) {
        if (report.kind() != kLongReportId) {
            writes.emplace_back(report.bytes.begin(), report.bytes.begin() + report.length);
            continue;
        }
        for (const Chunk& chunk : ChunkLongReport(report.view(), wire))
            writes.emplace_back(chunk.begin(), chunk.end());
    }
    return writes;
}

class ApplyCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing program is named
        // here instead of showing up as a failed apply.
        for (const char* program : {"velmorantctl", "velmorant-virtual-mouse", "hiddriver_1.so",
                                    "hiddriver_2.so"}) {
            ASSERT_TRUE(fs::exists(BinFolder() / program)) << program << " is not in " << BinFolder();
        }
    }

    // Runs the command to its end, so the mouse's log can be read as soon as this returns. The
    // result is the exit code, or -1 if the command did not start or was killed.
    int RunApply(const fs::path& file, const fs::path& socket)
    {
        const pid_t pid = Spawn({(BinFolder() / "velmorantctl").string(), "apply", file.string()},
                                {"VELMORANT_VIRTUAL_MOUSE=" + socket.string()},
                                folder.path() / "apply.out");
        return pid > 0 ? Wait(pid) : -1;
    }

    fs::path WriteProfile(const ProfileData& profile)
    {
        // The name is fixed, so a second call within one test would write to the same path.
        const fs::path file = folder.path() / "macros.pro";
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(WriteProfileFile(file, profile));
        return file;
    }

    testing::TempFolder folder;
};

TEST_F(ApplyCommandTest, ByCableEveryReportArrivesOnce)
{
    const ProfileData profile = ProfileWithMacros({2, 7});
    const fs::path file = WriteProfile(profile);
    VirtualMouse mouse(folder.path(), {"--cable"});
    ASSERT_TRUE(mouse.running());

    EXPECT_EQ(RunApply(file, mouse.socket()), 0);
    // The whole list is compared, so a repeated, missing or reordered write fails just as a wrong
    // byte does.
    EXPECT_EQ(mouse.Writes("cable"), ExpectedWrites(profile, Wire::Cable));
    EXPECT_TRUE(mouse.Writes("receiver").empty());
}

// The acknowledgement ends each repetition: one write per short report, one pass per macro.
// One macro only, because every 2.4 GHz chunk takes a second.
TEST_F(ApplyCommandTest, ByReceiverTheAcknowledgementEndsEachRepetition)
{
    const ProfileData profile = ProfileWithMacros({5});
    const fs::path file = WriteProfile(profile);
    VirtualMouse mouse(folder.path(), {"--receiver"});
    ASSERT_TRUE(mouse.running());

    EXPECT_EQ(RunApply(file, mouse.socket()), 0);
    EXPECT_EQ(mouse.Writes("receiver"), ExpectedWrites(profile, Wire::Receiver));
}

TEST_F(ApplyCommandTest, WithoutAMouseOrWithABadFileNothingIsSent)
{
    const fs::path file = WriteProfile(ProfileWithMacros({}));
    VirtualMouse mouse(folder.path(), {});
    ASSERT_TRUE(mouse.running());
    // The mouse process runs but is attached to neither wire, which the command reports with exit
    // code 3.
    EXPECT_EQ(RunApply(file, mouse.socket()), 3);

    std::ofstream(folder.path() / "short.pro") << "too short";
    // The mouse is still unattached here, yet the code is 2 and not 3: an unusable file takes
    // precedence over an absent mouse.
    EXPECT_EQ(RunApply(folder.path() / "short.pro", mouse.socket()), 2);
    EXPECT_EQ(RunApply(folder.path() / "missing.pro", mouse.socket()), 2);
    EXPECT_TRUE(mouse.Writes("cable").empty());
    EXPECT_TRUE(mouse.Writes("receiver").empty());
}

} // namespace
} // namespace velmorant
