// velmorantctl apply against the virtual mouse, through the real driver libraries and with
// the real pauses: what reaches the mouse must be exactly the reports of a full apply.

#include "profile/button_function.h"
#include "profile/profile_defaults.h"
#include "profile/profile_file.h"
#include "protocol/apply_reports.h"
#include "protocol/long_report_chunks.h"
#include "protocol/report.h"
#include "tests/support/child_process.h"
#include "tests/support/mouse_log.h"
#include "tests/support/private_bus.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using testing::LoggedWrites;
using testing::RuntimeFolder;
using testing::RunToEnd;
using testing::VirtualMouseProcess;

ProfileData ProfileWithMacros(std::initializer_list<int> entries)
{
    ProfileData profile{};
    MakeNewProfile(profile, u"Macros");
    for (const int entry : entries) {
        ButtonEntry& button = profile.buttons[entry];
        button.function_code = static_cast<std::uint8_t>(ButtonFunction::Macro);
        button.macro_repeat_count = 1;
        button.macro_event_count = 4;
        button.macro_events[0] = {static_cast<std::uint8_t>(4 + entry), kMacroPressed, 30};
        button.macro_events[1] = {static_cast<std::uint8_t>(4 + entry), kMacroReleased, 30};
        button.macro_events[2] = {kMacroLeftButton, kMacroPressed, 1200};
        button.macro_events[3] = {kMacroLeftButton, kMacroReleased, 10};
    }
    return profile;
}

// What one full apply puts on the wire: the short reports whole, the long ones as chunks.
std::vector<Bytes> ExpectedWrites(const ProfileData& profile, Wire wire)
{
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

// What one full apply writes over Bluetooth LE: every report whole, but the polling rate.
std::vector<Bytes> ExpectedBleWrites(const ProfileData& profile)
{
    std::vector<Bytes> writes;
    for (const Report& report : ReportsForApply(profile, profile, true)) {
        if (report.kind() != kPollingReport)
            writes.emplace_back(report.bytes.begin(), report.bytes.begin() + report.length);
    }
    return writes;
}

class ApplyCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.running());
        for (const char* program :
             {"velmorantctl", "velmorant-virtual-mouse", "hiddriver_1.so", "hiddriver_2.so"}) {
            ASSERT_TRUE(fs::exists(RuntimeFolder() / program))
                << program << " is not in " << RuntimeFolder();
        }
    }

    int RunApply(const fs::path& file, const fs::path& socket)
    {
        return RunApplyToEnd(file, socket).exit_code;
    }

    testing::Finished RunApplyToEnd(const fs::path& file, const fs::path& socket)
    {
        return RunToEnd({(RuntimeFolder() / "velmorantctl").string(), "apply", file.string()},
                        {"VELMORANT_VIRTUAL_MOUSE=" + socket.string(), bus.Environment()});
    }

    void WaitForFirstWrite(const std::string& wire) const
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Writes(wire).empty() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // attached: "--cable", "--receiver", "--ble", or nothing for a mouse on none.
    std::vector<std::string> MouseOptions(std::vector<std::string> attached) const
    {
        attached.insert(attached.end(), {"--log", Log().string(), "--bus", bus.address()});
        return attached;
    }
    fs::path Socket() const { return folder.path() / "mouse.sock"; }
    fs::path Log() const { return folder.path() / "mouse.log"; }
    std::vector<Bytes> Writes(const std::string& wire) const { return LoggedWrites(Log(), wire); }

    fs::path WriteProfile(const ProfileData& profile)
    {
        const fs::path file = folder.path() / "macros.pro";
        EXPECT_TRUE(WriteProfileFile(file, profile));
        return file;
    }

    testing::TempFolder folder;
    // The system bus of the test, where the virtual mouse plays BlueZ.
    testing::PrivateBus bus{folder.path()};
};

TEST_F(ApplyCommandTest, ByCableEveryReportArrivesOnce)
{
    const ProfileData profile = ProfileWithMacros({2, 7});
    const fs::path file = WriteProfile(profile);
    VirtualMouseProcess mouse(Socket(), MouseOptions({"--cable"}));
    ASSERT_TRUE(mouse.running());

    EXPECT_EQ(RunApply(file, mouse.socket()), 0);
    EXPECT_EQ(Writes("cable"), ExpectedWrites(profile, Wire::Cable));
    EXPECT_TRUE(Writes("receiver").empty());
}

// The acknowledgement ends each repetition: one write per short report, one pass per macro.
// One macro only, because every 2.4 GHz chunk takes a second.
TEST_F(ApplyCommandTest, ByReceiverTheAcknowledgementEndsEachRepetition)
{
    const ProfileData profile = ProfileWithMacros({5});
    const fs::path file = WriteProfile(profile);
    VirtualMouseProcess mouse(Socket(), MouseOptions({"--receiver"}));
    ASSERT_TRUE(mouse.running());

    EXPECT_EQ(RunApply(file, mouse.socket()), 0);
    EXPECT_EQ(Writes("receiver"), ExpectedWrites(profile, Wire::Receiver));
}

TEST_F(ApplyCommandTest, WithoutAMouseOrWithABadFileNothingIsSent)
{
    const fs::path file = WriteProfile(ProfileWithMacros({}));
    VirtualMouseProcess mouse(Socket(), MouseOptions({}));
    ASSERT_TRUE(mouse.running());
    EXPECT_EQ(RunApply(file, mouse.socket()), 3);

    std::ofstream(folder.path() / "short.pro") << "too short";
    EXPECT_EQ(RunApply(folder.path() / "short.pro", mouse.socket()), 2);
    EXPECT_EQ(RunApply(folder.path() / "missing.pro", mouse.socket()), 2);
    EXPECT_TRUE(Writes("cable").empty());
    EXPECT_TRUE(Writes("receiver").empty());
}

// A cable pulled out or Bluetooth LE gone during the apply: the reports after it do not arrive,
// the command ends without hanging and says so in its exit code as well as in its message.
TEST_F(ApplyCommandTest, ReportsThatDoNotArriveAreAFailure)
{
    const ProfileData profile = ProfileWithMacros({2});
    const fs::path file = WriteProfile(profile);
    for (const std::string wire : {"cable", "ble"}) {
        VirtualMouseProcess mouse(Socket(), MouseOptions({"--" + wire}));
        ASSERT_TRUE(mouse.running()) << wire;

        auto apply = std::async(std::launch::async, [&] { return RunApply(file, mouse.socket()); });
        // Each delivered report is followed by a pause of 500 ms, time enough to pull the cable.
        WaitForFirstWrite(wire);
        EXPECT_EQ(mouse.Control({"detach", wire}).exit_code, 0) << wire;

        ASSERT_EQ(apply.wait_for(std::chrono::seconds(30)), std::future_status::ready) << wire;
        EXPECT_EQ(apply.get(), 3) << wire;
        const std::size_t all = wire == "cable" ? ExpectedWrites(profile, Wire::Cable).size()
                                                : ExpectedBleWrites(profile).size();
        EXPECT_LT(Writes(wire).size(), all) << wire;
        EXPECT_EQ(mouse.Control({"state"}).exit_code, 0) << wire;
    }
}

// Two macros make two long reports: each must arrive whole, in one write.
TEST_F(ApplyCommandTest, ByBluetoothEveryReportButThePollingOneArrivesWhole)
{
    const ProfileData profile = ProfileWithMacros({2, 7});
    const fs::path file = WriteProfile(profile);
    VirtualMouseProcess mouse(Socket(), MouseOptions({"--ble"}));
    ASSERT_TRUE(mouse.running());

    EXPECT_EQ(RunApply(file, mouse.socket()), 0);
    EXPECT_EQ(Writes("ble"), ExpectedBleWrites(profile));
    EXPECT_NE(mouse.Control({"state"}).output.find(
                  "\"reports_taken\": " + std::to_string(ExpectedBleWrites(profile).size())),
              std::string::npos);
}

// The receiver takes every write for a mouse that fell asleep: only acknowledgements count, and
// the count printed is what the mouse itself says it took.
TEST_F(ApplyCommandTest, AMouseThatFallsAsleepOverTheReceiverIsAFailure)
{
    const fs::path file = WriteProfile(ProfileWithMacros({}));
    VirtualMouseProcess mouse(Socket(), MouseOptions({"--receiver"}));
    ASSERT_TRUE(mouse.running());

    auto apply = std::async(std::launch::async,
                            [&] { return RunApplyToEnd(file, mouse.socket()); });
    WaitForFirstWrite("receiver");
    EXPECT_EQ(mouse.Control({"sleep"}).exit_code, 0);

    const testing::Finished finished = apply.get();
    EXPECT_EQ(finished.exit_code, 3);
    const std::string state = mouse.Control({"state"}).output;
    const std::size_t taken_at = state.find("\"reports_taken\": ");
    ASSERT_NE(taken_at, std::string::npos);
    const std::string taken = state.substr(taken_at + 17,
                                           state.find(',', taken_at) - taken_at - 17);
    EXPECT_NE(finished.output.find("5 reports, " + taken + " delivered"), std::string::npos)
        << finished.output << state;
}

} // namespace
} // namespace velmorant
