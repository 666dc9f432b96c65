// velmorantctl status: in-process for its own errors, and as a program against the virtual
// mouse through the real driver libraries.

#include "tools/velmorantctl/commands.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the child this
// process's environment.
extern char** environ;

namespace velmorant {
namespace {

namespace fs = std::filesystem;

// An empty path stands for an unset variable; the tests that need the programs assert on it before
// they start one.
fs::path BinFolder()
{
    const char* folder = std::getenv("VELMORANT_BIN_DIR");
    return folder ? fs::path(folder) : fs::path();
}

struct Output {
    // Stays -1 when the command could not be started, and is set to -1 when it ended by a signal,
    // so neither looks like a real exit code.
    int exit_code = -1;
    std::string text;
};

// Runs a shell command line and takes its standard output.
Output RunCommandLine(const std::string& command_line)
{
    Output output;
    FILE* pipe = popen(command_line.c_str(), "r");
    if (!pipe)
        return output;
    std::array<char, 256> buffer;
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output.text += buffer.data();
    // pclose waits for the command and returns a wait status, which has to be decoded before it
    // can be compared with an exit code.
    const int status = pclose(pipe);
    output.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// The virtual mouse on a socket of its own for the length of one test.
class VirtualMouse {
public:
    // The process id in the socket name keeps test processes that run at the same time apart.
    explicit VirtualMouse(const std::string& attached)
        : socket_(fs::temp_directory_path() /
                  ("velmorant-link-" + std::to_string(getpid()) + ".sock"))
    {
        // The wait below takes the socket's existence as the sign that the mouse is up, so a file
        // left from an earlier run would end it too soon.
        fs::remove(socket_);
        const std::string program = (BinFolder() / "velmorant-virtual-mouse").string();
        const std::string socket = socket_.string();
        // posix_spawn wants char* entries and a closing nullptr. The pointers lead into program,
        // socket and attached, which outlive the call.
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--socket"),
                                const_cast<char*>(socket.c_str()),
                                const_cast<char*>(attached.c_str()), nullptr};
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        // Up to 500 waits of 10 ms, so about five seconds before running() reports false.
        for (int i = 0; i < 500 && pid_ > 0 && !fs::exists(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~VirtualMouse()
    {
        // The check matters beyond a failed start: kill with -1 would signal every process this
        // user may signal. waitpid then reaps the child before its socket is removed.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove(socket_);
    }

    bool running() const { return pid_ > 0 && fs::exists(socket_); }

    void Control(const std::string& command) const
    {
        // The command is pasted in unquoted, so the shell splits "battery 55 charging" into three
        // arguments. The call returns after ctl has ended, so a status read afterwards comes
        // later.
        RunCommandLine((BinFolder() / "velmorant-virtual-mouse").string() + " --socket " +
                       socket_.string() + " ctl " + command + " >/dev/null");
    }

    Output Status() const
    {
        // The variable is set for this one command. Error output is dropped, so the text compared
        // is standard output alone.
        return RunCommandLine("VELMORANT_VIRTUAL_MOUSE=" + socket_.string() + " " +
                              (BinFolder() / "velmorantctl").string() + " status 2>/dev/null");
    }

private:
    fs::path socket_;
    pid_t pid_ = -1;
};

TEST(StatusCommandTest, TakesNoArguments)
{
    const std::vector<std::string_view> words{"--all"};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ctl::RunStatus(words, out, err), ctl::kExitUsage);
    // The usage error comes before any status line is printed.
    EXPECT_EQ(out.str(), "");
}

TEST(StatusCommandTest, NoLibraryMeansNoMouse)
{
    // The test's own folder holds no driver library.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ctl::RunStatus({}, out, err), ctl::kExitNoMouse);
    // The full report is printed even without a mouse; the exit code and the error text carry the
    // failure.
    EXPECT_EQ(out.str(), "cable: absent\nreceiver: absent\nmouse: offline\nbluetooth: absent\n"
                         "battery: unknown\ncharge: unknown\n");
    EXPECT_NE(err.str().find("hiddriver_2.so"), std::string::npos);
}

struct MouseCase {
    const char* name;
    const char* attached;
    const char* control; // run before the status, or empty
    const char* expected;
};

class StatusWithMouseTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(StatusWithMouseTest, PrintsConnectionsAndBattery)
{
    const MouseCase& c = GetParam();
    ASSERT_FALSE(BinFolder().empty()) << "VELMORANT_BIN_DIR names no runtime folder";
    VirtualMouse mouse(c.attached);
    ASSERT_TRUE(mouse.running());
    // An empty string skips the step. The first character is read directly, so control must not be
    // nullptr.
    if (*c.control)
        mouse.Control(c.control);

    const Output output = mouse.Status();

    EXPECT_EQ(output.exit_code, 0);
    EXPECT_EQ(output.text, c.expected);
}

// In the cable rows the mouse line stays offline although its battery is known. The names become
// part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Transports, StatusWithMouseTest,
    ::testing::Values(
        MouseCase{"ReceiverCharging", "--receiver", "battery 55 charging",
                  "cable: absent\nreceiver: attached\nmouse: online\nbluetooth: absent\n"
                  "battery: 55%\ncharge: charging\n"},
        MouseCase{"ReceiverOnBattery", "--receiver", "battery 80 discharging",
                  "cable: absent\nreceiver: attached\nmouse: online\nbluetooth: absent\n"
                  "battery: 80%\ncharge: not charging\n"},
        MouseCase{"CableCharging", "--cable", "battery 40 charging",
                  "cable: attached\nreceiver: absent\nmouse: offline\nbluetooth: absent\n"
                  "battery: 40%\ncharge: charging\n"},
        MouseCase{"CableFull", "--cable", "battery 100 full",
                  "cable: attached\nreceiver: absent\nmouse: offline\nbluetooth: absent\n"
                  "battery: 100%\ncharge: full\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmorant
