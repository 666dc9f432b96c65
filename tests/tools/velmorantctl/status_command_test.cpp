// velmorantctl status: in-process for its own errors, and as a program against the virtual
// mouse through the real driver libraries.

#include "tests/support/child_process.h"
#include "tests/support/private_bus.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"
#include "tools/velmorantctl/commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace velmorant {
namespace {

using testing::Finished;
using testing::PrivateBus;
using testing::RuntimeFolder;
using testing::RunToEnd;
using testing::TempFolder;
using testing::VirtualMouseProcess;

Finished Status(const VirtualMouseProcess& mouse, const PrivateBus& bus)
{
    return RunToEnd({(RuntimeFolder() / "velmorantctl").string(), "status"},
                    {"VELMORANT_VIRTUAL_MOUSE=" + mouse.socket().string(), bus.Environment()});
}

TEST(StatusCommandTest, TakesNoArguments)
{
    const std::vector<std::string_view> words{"--all"};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ctl::RunStatus(words, out, err), ctl::kExitUsage);
    EXPECT_EQ(out.str(), "");
}

TEST(StatusCommandTest, NoLibraryMeansNoMouse)
{
    // The test's own folder holds no driver library.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ctl::RunStatus({}, out, err), ctl::kExitNoMouse);
    EXPECT_EQ(out.str(), "cable: absent\nreceiver: absent\nmouse: offline\nbluetooth: absent\n"
                         "battery: unknown\ncharge: unknown\n");
    EXPECT_NE(err.str().find("hiddriver_2.so"), std::string::npos);
}

struct MouseCase {
    const char* name;
    const char* attached;
    std::vector<std::string> control; // run before the status, or empty
    const char* expected;
    int exit_code = 0;
};

class StatusWithMouseTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(StatusWithMouseTest, PrintsConnectionsAndBattery)
{
    const MouseCase& c = GetParam();
    const TempFolder folder;
    const PrivateBus bus(folder.path());
    ASSERT_TRUE(bus.running());
    VirtualMouseProcess mouse(folder.path() / "mouse.sock", {c.attached, "--bus", bus.address()});
    ASSERT_TRUE(mouse.running());
    if (!c.control.empty())
        mouse.Control(c.control);

    const Finished output = Status(mouse, bus);

    EXPECT_EQ(output.exit_code, c.exit_code);
    EXPECT_EQ(output.output, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Transports, StatusWithMouseTest,
    ::testing::Values(
        MouseCase{"ReceiverCharging",
                  "--receiver",
                  {"battery", "55", "charging"},
                  "cable: absent\nreceiver: attached\nmouse: online\nbluetooth: absent\n"
                  "battery: 55%\ncharge: charging\n"},
        MouseCase{"ReceiverOnBattery",
                  "--receiver",
                  {"battery", "80", "discharging"},
                  "cable: absent\nreceiver: attached\nmouse: online\nbluetooth: absent\n"
                  "battery: 80%\ncharge: not charging\n"},
        MouseCase{"CableCharging",
                  "--cable",
                  {"battery", "40", "charging"},
                  "cable: attached\nreceiver: absent\nmouse: offline\nbluetooth: absent\n"
                  "battery: 40%\ncharge: charging\n"},
        MouseCase{"CableFull",
                  "--cable",
                  {"battery", "100", "full"},
                  "cable: attached\nreceiver: absent\nmouse: offline\nbluetooth: absent\n"
                  "battery: 100%\ncharge: full\n"},
        // The receiver takes the mouse's place but the mouse behind it never reports.
        MouseCase{"ReceiverWithASleepingMouse",
                  "--receiver",
                  {"sleep"},
                  "cable: absent\nreceiver: attached\nmouse: offline\nbluetooth: absent\n"
                  "battery: unknown\ncharge: unknown\n",
                  3},
        MouseCase{"BluetoothOnBattery",
                  "--ble",
                  {"battery", "70", "discharging"},
                  "cable: absent\nreceiver: absent\nmouse: offline\nbluetooth: present\n"
                  "battery: 70%\ncharge: not charging\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmorant
