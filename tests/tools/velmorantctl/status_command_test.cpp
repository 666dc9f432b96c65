// velmorantctl status: in-process for its own errors, and as a program against the virtual
// mouse through the real driver libraries.

#include "platform/frame_socket.h"
#include "protocol/usb_ids.h"
#include "protocol/virtual_mouse_frame.h"
#include "tests/support/child_process.h"
#include "tests/support/private_bus.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"
#include "tools/velmorantctl/commands.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmorant {
namespace {

using testing::Finished;
using testing::PrivateBus;
using testing::RuntimeFolder;
using testing::RunToEnd;
using testing::TempFolder;
using testing::VirtualMouseProcess;

// Runs the built program as a child process and returns its exit code and output. The two
// environment settings lead it to the test's own mouse socket and private bus, so the result
// doesn't depend on the devices of the machine.
Finished Status(const std::filesystem::path& mouse_socket, const PrivateBus& bus)
{
    return RunToEnd({(RuntimeFolder() / "velmorantctl").string(), "status"},
                    {"VELMORANT_VIRTUAL_MOUSE=" + mouse_socket.string(), bus.Environment()});
}

// Answers the cable driver's presence and open requests, then starts a status frame and never
// finishes it: a cable that is there and a mouse that reports nothing. Every other device is
// absent. Serves until destroyed.
class TricklingCableMouse {
public:
    // Any failure on the way leaves listening_ false and no thread running. A constructor can't
    // use ASSERT_TRUE, so the test has to check listening() before it relies on the server.
    explicit TricklingCableMouse(const std::filesystem::path& socket_path)
    {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string& path = socket_path.native();
        // The strict comparison keeps one byte for the terminator, which the zeroed address
        // already holds: with a sun_path of 108 bytes, a path of 107 still fits and one of 108 is
        // turned down.
        listening_ = listener_ >= 0 && path.size() < sizeof(address.sun_path);
        if (listening_) {
            std::copy(path.begin(), path.end(), address.sun_path);
            listening_ = bind(listener_, reinterpret_cast<const sockaddr*>(&address),
                              sizeof(address)) == 0 &&
                         listen(listener_, 8) == 0;
        }
        // The thread starts last, when the socket already accepts connections and the members that
        // Serve uses are set.
        if (listening_)
            thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
    }

    ~TricklingCableMouse()
    {
        // Assigning an empty jthread asks the old one to stop and joins it. This has to come
        // before the closing below, because Serve still uses the listener and adds to peers_ until
        // it returns.
        thread_ = {};
        for (const int peer : peers_)
            close(peer);
        if (listener_ >= 0)
            close(listener_);
    }

    bool listening() const { return listening_; }

private:
    // Bounds how long an idle Serve can overlook a stop request, as the flag is read between
    // polls.
    static constexpr int kPollMs = 20;
    static constexpr int kRequestTimeoutMs = 2000;

    // Handles connections one after another on the server thread; others wait in the listen queue
    // meanwhile. A timeout or a failed call just leads back to the stop check.
    void Serve(const std::stop_token& stop)
    {
        pollfd listener{listener_, POLLIN, 0};
        while (!stop.stop_requested()) {
            if (poll(&listener, 1, kPollMs) <= 0)
                continue;
            const int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0)
                continue;
            // The peer stays open after its answer. Closing it would show the driver a lost
            // connection instead of a status frame that is still on its way.
            peers_.push_back(peer);
            Answer(peer);
        }
    }

    // One request per connection, as the drivers make them.
    static void Answer(int peer)
    {
        FrameReader reader(FrameDirection::ToMouse);
        Frame request;
        // The payload must hold two 16-bit ids, so anything under four bytes gets no answer.
        if (ReceiveFrame(peer, reader, request, kRequestTimeoutMs) != ReceiveResult::Complete ||
            request.payload.size() < 4)
            return;
        // The ids arrive low byte first: the bytes 0x34 0x12 would give 0x1234. The shift binds
        // tighter than the bitwise or, so no parentheses are needed.
        const int vendor = request.payload[0] | request.payload[1] << 8;
        const int product = request.payload[2] | request.payload[3] << 8;
        // The comparison becomes 1 or 0 and is sent as the one-byte payload of either reply.
        const std::uint8_t cable = vendor == kDriverVendorId && product == kWiredProductId;
        if (request.type == kMonitorFrame) {
            SendFrame(peer, kPresenceFrame, std::array{cable});
        } else if (request.type == kOpenFrame) {
            SendFrame(peer, kOpenedFrame, std::array{cable});
            // The frame's header and the first byte of its four: the rest never comes.
            const std::uint8_t trickle[] = {kStatusFrame, 4, 0, 0x13};
            // MSG_NOSIGNAL turns a write to a peer that has already hung up into an error return;
            // without it SIGPIPE could end the whole test program.
            send(peer, trickle, sizeof(trickle), MSG_NOSIGNAL);
        }
    }

    int listener_ = -1;
    bool listening_ = false;
    // Filled by the server thread and read by the destructor after the join, which is why no lock
    // is needed.
    std::vector<int> peers_;
    std::jthread thread_;
};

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
    // The six lines are printed even when nothing could be loaded, and the library's name goes to
    // the error stream, apart from the status.
    EXPECT_EQ(ctl::RunStatus({}, out, err), ctl::kExitNoMouse);
    EXPECT_EQ(out.str(), "cable: absent\nreceiver: absent\nmouse: offline\nbluetooth: absent\n"
                         "battery: unknown\ncharge: unknown\n");
    EXPECT_NE(err.str().find("hiddriver_2.so"), std::string::npos);
}

// The cable's arrival alone shows the window's charge animation; the command says only what the
// mouse reported, so with no battery status the charge is as unknown as the level.
TEST(StatusCommandTest, AMouseThatReportsNothingHasNoKnownCharge)
{
    // Locals are destroyed in reverse order, so the folder outlives the bus and the mouse that
    // keep their files in it.
    const TempFolder folder;
    const PrivateBus bus(folder.path());
    ASSERT_TRUE(bus.running());
    const TricklingCableMouse mouse(folder.path() / "mouse.sock");
    ASSERT_TRUE(mouse.listening());

    const Finished output = Status(folder.path() / "mouse.sock", bus);

    // An attached cable isn't enough for success: without a report from the mouse the exit code is
    // still the one for no mouse.
    EXPECT_EQ(output.exit_code, ctl::kExitNoMouse);
    EXPECT_EQ(output.output,
              "cable: attached\nreceiver: absent\nmouse: offline\nbluetooth: absent\n"
              "battery: unknown\ncharge: unknown\n");
}

// One row of the suite below: how the virtual mouse is attached, what is done to it, and the exact
// output and exit code that must follow.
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
    // The control command runs before the status program starts, so the program meets a mouse
    // already in the wanted state.
    if (!c.control.empty())
        mouse.Control(c.control);

    const Finished output = Status(mouse.socket(), bus);

    EXPECT_EQ(output.exit_code, c.exit_code);
    EXPECT_EQ(output.output, c.expected);
}

// In these rows the exit code goes with the battery, not with the mouse line: a cable or Bluetooth
// mouse is shown as offline yet exits with 0 because its level is known, while the sleeping mouse
// has no level and exits with 3. The row names become part of the test names, so they have to be
// unique and made of letters and digits.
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
