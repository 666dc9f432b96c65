/*
 * Runs the driver libraries for the receiver and the cable against a virtual mouse process and
 * checks what each side sees of the other. A typical test starts the mouse on a socket in a fresh
 * folder, names that socket in VELMORANT_VIRTUAL_MOUSE, sets a library's ids, opens its monitor
 * and feature device, then sends reports or steers the mouse with control commands. Results come
 * back as return values, as messages posted to a recording window, and as the mouse's log and
 * state output. The last two tests do without the fixture: one plays a slow mouse itself over a
 * raw socket, the other starves the mouse of descriptors.
 */
#include "device/feature_driver.h"
#include "protocol/checksum.h"
#include "protocol/long_report_chunks.h"
#include "tests/support/child_process.h"
#include "tests/support/recording_window.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"

#include <dlfcn.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace velmorant {
namespace {

using namespace std::chrono_literals;
using testing::ConnectToSocket;
using testing::Finished;
using testing::RuntimeFolder;
using testing::RunToEnd;
using testing::TempFolder;
using testing::VirtualMouseProcess;
using testing::VirtualMouseProgram;
using Bytes = std::vector<std::uint8_t>;

// Message numbers handed to Open_DevMonitor. Each library gets its own pair, so a message in the
// shared window tells which library posted it and whether it carries data or an arrival or
// removal.
constexpr std::uint32_t kReceiverData = 0x601;
constexpr std::uint32_t kReceiverChange = 0x602;
constexpr std::uint32_t kWiredData = 0x603;
constexpr std::uint32_t kWiredChange = 0x604;
constexpr auto kPatience = 3s; // how long a message may take before the test fails

const Bytes kPollingReport = {0x06, 0x09, 0x01, 0x01, 0xFE, 0x00, 0x00, 0x00, 0x00};
// Bytes 11 and 12 hold the sum of bytes 3 to 10, high byte first: 70+03+A8+00+00+FF+01+04 is 021F
// in hex.
const Bytes kLightPowerReport = {0x05, 0x0F, 0x01, 0x70, 0x03, 0xA8, 0x00, 0x00,
                                 0xFF, 0x01, 0x04, 0x02, 0x1F, 0x00, 0x00};
// Differs from the report above only in its sum, 0220 instead of 021F, so nothing but the checksum
// can explain a different outcome.
const Bytes kBadLightPowerReport = {0x05, 0x0F, 0x01, 0x70, 0x03, 0xA8, 0x00, 0x00,
                                    0xFF, 0x01, 0x04, 0x02, 0x20, 0x00, 0x00};

using Message = testing::PostedMessage;

// A driver library from the runtime folder, loaded as the program loads it.
class DriverLibrary : public CFeatureDriver {
public:
    // A failed load raises nothing here; the tests check available() before they use the library.
    explicit DriverLibrary(const std::filesystem::path& path) : path_(path) { Load(path); }

    int Send(const Bytes& report)
    {
        return SetFeature(report.data(), static_cast<int>(report.size()));
    }

    // The program looks GetFeature up but never calls it, so CFeatureDriver does not offer it:
    // the test asks the loaded library itself.
    int GetFeature(std::uint8_t* buffer, int length) const
    {
        // RTLD_NOLOAD gives a handle only if the library is already in the process, so no second
        // copy can come in. It also adds a reference, which dlclose below gives back without
        // unloading the driver.
        void* module = dlopen(path_.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (module == nullptr)
            return -1;
        const auto get_feature = reinterpret_cast<GetFeature_Fn>(dlsym(module, "GetFeature"));
        const int result = get_feature != nullptr ? get_feature(buffer, length) : -1;
        dlclose(module);
        return result;
    }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty list, not an error.
std::vector<std::string> Lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Button 4's macro: usage 0x04 pressed for 100 ms, then released; repeat mode 1, 3 times.
Bytes MacroReport()
{
    Bytes report(131, 0);
    report[0] = 0x09;
    // The second byte is the whole report's length: 0x83 is 131, just as 0x09 and 0x0F are the
    // lengths of the two short reports above.
    report[1] = 0x83;
    report[2] = 4;
    report[3] = 1;
    report[7] = 3;
    // Two units of two bytes follow, 0B 04 and 81 04; the mouse's state output shows them as
    // [11,4] and [129,4].
    report[28] = 2;
    report[29] = 0x0B;
    report[30] = 0x04;
    report[31] = 0x81;
    report[32] = 0x04;
    // Has to come last, since the sum covers bytes set above and would be stale after a later
    // change.
    StoreReportChecksum(report, 3, 129);
    return report;
}

// Each test runs its own virtual mouse, with cable and receiver attached, in a fresh folder.
class DriverEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        bin_ = RuntimeFolder();
        mouse_program_ = VirtualMouseProgram().string();
        socket_ = folder_.path() / "mouse.sock";
        log_ = folder_.path() / "writes.log";

        StartMouse();
        // Set before a test body loads its library, so the library finds this test's mouse from
        // the start.
        setenv("VELMORANT_VIRTUAL_MOUSE", socket_.c_str(), 1);
    }

    // Also called by tests that stopped the mouse: the socket path stays the same, so a library
    // whose monitor is still open can find the new process.
    void StartMouse()
    {
        mouse_.emplace(socket_, std::vector<std::string>{"--cable", "--receiver", "--log", log_});
        ASSERT_TRUE(mouse_->running()) << "the virtual mouse did not come up";
    }

    void TearDown() override
    {
        unsetenv("VELMORANT_VIRTUAL_MOUSE");
        // Empty if the test stopped the mouse and did not start it again; there is then no exit
        // code left to check.
        if (mouse_) {
            EXPECT_EQ(StopMouse(), 0);
        }
        EXPECT_FALSE(std::filesystem::exists(socket_)) << "the mouse leaves no socket behind";
    }

    // The exit code is read before reset() destroys the process object. Afterwards mouse_ is empty
    // until StartMouse is called.
    int StopMouse()
    {
        const int code = mouse_->Stop();
        mouse_.reset();
        return code;
    }

    // Needs a mouse in mouse_, so it must not be called between StopMouse and StartMouse.
    Finished Control(const std::vector<std::string>& words) { return mouse_->Control(words); }

    // The receiver's or the cable's library, opened as the program opens it.
    void Open(DriverLibrary& library, bool receiver)
    {
        ASSERT_TRUE(library.available());
        handle_ = window_.handle();
        // The ids come before both opens because they choose the device: without them
        // Open_FeatureDevice returns 0. The product id alone tells receiver from cable.
        library.Set_VIDPID(0x1D57, receiver ? 0xFA60 : 0xFA63);
        EXPECT_EQ(library.Open_DevMonitor(&handle_, receiver ? kReceiverData : kWiredData,
                                          receiver ? kReceiverChange : kWiredChange),
                  1);
        EXPECT_EQ(library.Open_FeatureDevice(), 1);
    }

    void Close(DriverLibrary& library)
    {
        library.Close_FeatureDevice();
        library.Close_DevMonitor();
    }

    // Declared first and so destroyed last, after the mouse whose socket and log lie in this
    // folder.
    TempFolder folder_;
    std::filesystem::path bin_;
    std::string mouse_program_;
    std::filesystem::path socket_;
    std::filesystem::path log_;
    std::optional<VirtualMouseProcess> mouse_;
    testing::RecordingWindow window_{kPatience};
    // A member rather than a local of Open, so the pointer passed to Open_DevMonitor stays valid
    // for the whole test.
    VelmorantWindow handle_{};
};

TEST_F(DriverEndToEnd, ReceiverAcknowledgesSoundWritesOnly)
{
    DriverLibrary receiver(bin_ / "hiddriver_1.so");
    Open(receiver, true);
    EXPECT_TRUE(window_.WaitFor({kReceiverData, 0x4013, 0x6400}));

    EXPECT_EQ(receiver.Send(kPollingReport), 1);
    EXPECT_TRUE(window_.WaitFor({kReceiverData, 0x5013, 0}));
    // The receiver takes a report with a wrong checksum, but the mouse does not acknowledge it.
    EXPECT_EQ(receiver.Send(kBadLightPowerReport), 1);
    // Sent right after the bad report, so its acknowledgement is the second one. Three writes with
    // a total of two acknowledgements show that the bad report got none.
    EXPECT_EQ(receiver.Send(kLightPowerReport), 1);
    EXPECT_TRUE(window_.WaitFor({kReceiverData, 0x5013, 0}, 2));
    EXPECT_EQ(window_.Count({kReceiverData, 0x5013, 0}), 2);
    std::uint8_t feature[16] = {0x05};
    // Expects 0, which also proves the export was found, since GetFeature gives -1 when there is
    // nothing to call.
    EXPECT_EQ(receiver.GetFeature(feature, sizeof(feature)), 0);
    Close(receiver);

    const Finished state = Control({"state"});
    EXPECT_EQ(state.exit_code, 0);
    EXPECT_THAT(state.output, ::testing::HasSubstr("\"reports_refused\": 1,"));
    // These are bytes 3 to 10 of the sound report in decimal, 0x70 being 112 and 0xA8 being 168.
    EXPECT_THAT(state.output, ::testing::HasSubstr("\"light_power\": [112,3,168,0,0,255,1,4],"));

    const std::regex line_form("(cable|receiver)( [0-9a-f]{2})+|status [0-9a-f]{4} [0-9a-f]{4}");
    std::vector<std::string> without_battery;
    for (const std::string& line : Lines(log_)) {
        EXPECT_TRUE(std::regex_match(line, line_form)) << line;
        // Battery lines are set aside so that the exact sequence below covers only writes and
        // acknowledgements, however often the battery is reported.
        if (line != "status 4013 6400")
            without_battery.push_back(line);
    }
    EXPECT_EQ(Lines(log_).front(), "status 4013 6400");
    EXPECT_THAT(without_battery,
                ::testing::ElementsAre("receiver 06 09 01 01 fe 00 00 00 00", "status 5013 0000",
                                       "receiver 05 0f 01 70 03 a8 00 00 ff 01 04 02 20 00 00",
                                       "receiver 05 0f 01 70 03 a8 00 00 ff 01 04 02 1f 00 00",
                                       "status 5013 0000"));
}

TEST_F(DriverEndToEnd, CableTakesTheLongReportInChunks)
{
    DriverLibrary cable(bin_ / "hiddriver_2.so");
    Open(cable, false);
    // 0x6400 carries the charge in its high byte: 0x64 is 100. The low byte is 0 here and 3 once a
    // test sets the battery to charging.
    EXPECT_TRUE(window_.WaitFor({kWiredData, 0x4013, 0x6400}));

    // Each chunk is a write of its own and succeeds by itself, yet the mouse counts one report
    // taken, not three.
    for (const Chunk& chunk : ChunkLongReport(MacroReport(), Wire::Cable))
        EXPECT_EQ(cable.SetFeature(chunk.data(), static_cast<int>(chunk.size())), 1);
    const Finished state = Control({"state"});
    EXPECT_THAT(state.output,
                ::testing::HasSubstr("{\"mode\": 1, \"count\": 3, \"units\": [[11,4],[129,4]]}"));
    EXPECT_THAT(state.output, ::testing::HasSubstr("\"reports_taken\": 1,"));

    EXPECT_EQ(Control({"press-dpi", "3"}).exit_code, 0);
    EXPECT_TRUE(window_.WaitFor({kWiredData, 0x1013, 3}));
    EXPECT_EQ(Control({"light", "5"}).exit_code, 0);
    // The level sits in the upper half of the byte: 5 becomes 0x50.
    EXPECT_TRUE(window_.WaitFor({kWiredData, 0x7013, 0x50}));
    Close(cable);

    std::vector<std::string> writes;
    for (const std::string& line : Lines(log_)) {
        if (line.starts_with("cable "))
            writes.push_back(line);
    }
    // A chunk starts with four bytes of its own: 09, 40, the button and the chunk's index. That
    // leaves 60 of 64 for the report's 128 bytes from position 3 on, hence three chunks of 60, 60
    // and 8.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_THAT(writes[0], ::testing::StartsWith("cable 09 40 04 00 01 00 00 00 03 00"));
    EXPECT_THAT(writes[2], ::testing::StartsWith("cable 09 40 04 02 "));
    // Every byte is logged as a space and two digits, so 3 * 64 characters mean that even the
    // short last chunk goes out as a full 64 bytes.
    EXPECT_EQ(writes[2].size(), std::string("cable").size() + 3 * 64);
    EXPECT_EQ(window_.Count({kWiredData, 0x5013, 0}), 0) << "cable writes are not acknowledged";
}

TEST_F(DriverEndToEnd, ArrivalRemovalAndSleepReachTheRightLibrary)
{
    DriverLibrary receiver(bin_ / "hiddriver_1.so");
    DriverLibrary cable(bin_ / "hiddriver_2.so");
    Open(receiver, true);
    Open(cable, false);
    EXPECT_TRUE(window_.WaitFor({kReceiverData, 0x4013, 0x6400}));

    EXPECT_EQ(Control({"detach", "receiver"}).exit_code, 0);
    EXPECT_TRUE(window_.WaitFor({kReceiverChange, 0, 0}));
    // Removal makes the open device useless at once, for writing and for opening again, while the
    // cable's library goes on working.
    EXPECT_EQ(receiver.Send(kPollingReport), 0);
    EXPECT_EQ(receiver.Open_FeatureDevice(), 0);
    EXPECT_EQ(cable.Send(kPollingReport), 1);

    EXPECT_EQ(Control({"attach", "receiver"}).exit_code, 0);
    EXPECT_TRUE(window_.WaitFor({kReceiverChange, 1, 0}));
    // An arrival does not revive the old device; it has to be opened again, and the second battery
    // message follows.
    EXPECT_EQ(receiver.Open_FeatureDevice(), 1);
    EXPECT_TRUE(window_.WaitFor({kReceiverData, 0x4013, 0x6400}, 2));

    // Asleep, the mouse neither acknowledges nor reports; awake again, it does both.
    EXPECT_EQ(Control({"sleep"}).exit_code, 0);
    EXPECT_EQ(receiver.Send(kPollingReport), 1);
    EXPECT_EQ(Control({"battery", "80", "charging"}).exit_code, 0);
    // 80 is 0x50, and charging makes the low byte 3. While the mouse sleeps this arrives by cable;
    // the receiver's library gets it only after the wake.
    EXPECT_TRUE(window_.WaitFor({kWiredData, 0x4013, 0x5003}));
    EXPECT_EQ(Control({"wake"}).exit_code, 0);
    EXPECT_TRUE(window_.WaitFor({kReceiverData, 0x4013, 0x5003}));
    EXPECT_EQ(receiver.Send(kPollingReport), 1);
    EXPECT_TRUE(window_.WaitFor({kReceiverData, 0x5013, 0}));
    // Of the receiver's two accepted writes only the one after the wake is acknowledged; the one
    // sent during sleep is not made up for later.
    EXPECT_EQ(window_.Count({kReceiverData, 0x5013, 0}), 1);

    EXPECT_EQ(Control({"detach", "cable"}).exit_code, 0);
    EXPECT_TRUE(window_.WaitFor({kWiredChange, 0, 0}));
    // The cable was attached before its monitor opened, and a device already present is not
    // announced as an arrival.
    EXPECT_EQ(window_.Count({kWiredChange, 1, 0}), 0);
    EXPECT_EQ(window_.Count({kReceiverChange, 0, 0}), 1);
    Close(receiver);
    Close(cable);
}

TEST_F(DriverEndToEnd, AMouseThatQuitsTakesItsDevicesAlongAndBringsThemBack)
{
    DriverLibrary receiver(bin_ / "hiddriver_1.so");
    Open(receiver, true);
    // The library keeps its monitor open across the restart, so one Open_DevMonitor call has to
    // report both the loss and the return.
    EXPECT_EQ(StopMouse(), 0);
    EXPECT_TRUE(window_.WaitFor({kReceiverChange, 0, 0}));
    EXPECT_EQ(receiver.Send(kPollingReport), 0);
    EXPECT_EQ(receiver.Open_FeatureDevice(), 0);

    StartMouse();
    EXPECT_TRUE(window_.WaitFor({kReceiverChange, 1, 0}));
    EXPECT_EQ(receiver.Open_FeatureDevice(), 1);
    EXPECT_EQ(receiver.Send(kPollingReport), 1);
    EXPECT_TRUE(window_.WaitFor({kReceiverData, 0x5013, 0}));
    Close(receiver);
}

TEST_F(DriverEndToEnd, MonitorWaitsForAMouseThatIsNotRunningYet)
{
    EXPECT_EQ(StopMouse(), 0);
    DriverLibrary cable(bin_ / "hiddriver_2.so");
    ASSERT_TRUE(cable.available());
    handle_ = window_.handle();
    cable.Set_VIDPID(0x1D57, 0xFA63);
    // Open() does not fit here, as it expects the feature device to open. The monitor starts
    // without a mouse; the device cannot.
    EXPECT_EQ(cable.Open_DevMonitor(&handle_, kWiredData, kWiredChange), 1);
    EXPECT_EQ(cable.Open_FeatureDevice(), 0);

    StartMouse();
    EXPECT_TRUE(window_.WaitFor({kWiredChange, 1, 0}));
    // A mouse that was absent from the beginning must not be reported as removed.
    EXPECT_EQ(window_.Count({kWiredChange, 0, 0}), 0);
    Close(cable);
}

TEST_F(DriverEndToEnd, NoDeviceOpensWithoutItsIdentity)
{
    DriverLibrary library(bin_ / "hiddriver_1.so");
    ASSERT_TRUE(library.available());
    handle_ = window_.handle();
    EXPECT_EQ(library.Open_FeatureDevice(), 0) << "before Set_VIDPID";
    EXPECT_EQ(library.Send(kPollingReport), 0);

    // This product id belongs to neither the receiver nor the cable, so knowing some identity is
    // not enough.
    library.Set_VIDPID(0x1D57, 0x1234);
    EXPECT_EQ(library.Open_FeatureDevice(), 0);

    library.Set_VIDPID(0x1D57, 0xFA60);
    EXPECT_EQ(library.Open_DevMonitor(nullptr, kReceiverData, kReceiverChange), 0);
    // The monitor was just refused for want of a window, yet the device opens: the two do not
    // depend on each other.
    EXPECT_EQ(library.Open_FeatureDevice(), 1);
    EXPECT_EQ(library.SetFeature(nullptr, 9), 0);
    EXPECT_EQ(library.SetFeature(kPollingReport.data(), 0), 0);
    Close(library);
}

TEST_F(DriverEndToEnd, SocketIsPrivateAndSurvivesMalformedMessages)
{
    struct stat status {};
    ASSERT_EQ(stat(socket_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600);

    // A length beyond what the frame type allows: that connection closes, the mouse runs on.
    const int fd = ConnectToSocket(socket_);
    ASSERT_GE(fd, 0);
    // A frame starts with its type and a two-byte length, low byte first; FF FF claims 65535
    // bytes.
    const std::uint8_t header[] = {0x03, 0xFF, 0xFF};
    ASSERT_EQ(send(fd, header, sizeof(header), MSG_NOSIGNAL), 3);
    pollfd watched{fd, POLLIN, 0};
    // Waiting with a limit first makes a connection that stays open fail the test, where recv
    // alone would block for good.
    ASSERT_EQ(poll(&watched, 1, static_cast<int>(std::chrono::milliseconds(kPatience).count())), 1);
    std::uint8_t byte = 0;
    // 0 means the other end closed the connection; an answer would give 1.
    EXPECT_EQ(recv(fd, &byte, 1, 0), 0);
    close(fd);

    EXPECT_EQ(Control({"state"}).exit_code, 0);
}

TEST_F(DriverEndToEnd, CommandLineErrorsExitNonZero)
{
    // Exit code 1 stands for a well-formed call that could not be carried out; 2, further down,
    // for a command line that lacks its socket or its command.
    EXPECT_EQ(Control({"press-dpi", "9"}).exit_code, 1);
    EXPECT_EQ(Control({"fly"}).exit_code, 1);
    EXPECT_EQ(RunToEnd({mouse_program_, "--socket", (folder_.path() / "none.sock").string(), "ctl",
                        "state"})
                  .exit_code,
              1);
    EXPECT_EQ(RunToEnd({mouse_program_, "--socket", socket_.string()}).exit_code, 1)
        << "the socket is in use";
    EXPECT_EQ(RunToEnd({mouse_program_, "--cable"}).exit_code, 2);
    EXPECT_EQ(RunToEnd({mouse_program_, "--socket", socket_.string(), "ctl"}).exit_code, 2);
    const Finished help = RunToEnd({mouse_program_, "--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_THAT(help.output, ::testing::HasSubstr("--socket PATH ctl COMMAND..."));
    EXPECT_THAT(help.output, ::testing::HasSubstr("press-dpi STAGE"));
}

// A stream socket may deliver a frame in pieces, so this reads on until count bytes are in. It
// returns false if the peer closes or recv fails first, and bytes is then only partly filled.
bool ReadExactly(int fd, std::size_t count, Bytes& bytes)
{
    bytes.resize(count);
    for (std::size_t got = 0; got < count;) {
        const ssize_t read = recv(fd, bytes.data() + got, count - got, 0);
        if (read <= 0)
            return false;
        got += static_cast<std::size_t>(read);
    }
    return true;
}

// A device that takes its time over a write must not hold up closing it: the UI thread closes
// the cable on its removal while the apply thread may be writing.
TEST(DriverLibraryWrite, ClosingDoesNotWaitForAWriteInFlight)
{
    TempFolder folder;
    const std::filesystem::path socket_path = folder.path() / "slow.sock";
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one zero of the cleared address remains to end the path.
    ASSERT_LT(socket_path.native().size(), sizeof(address.sun_path));
    std::copy(socket_path.native().begin(), socket_path.native().end(), address.sun_path);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // Listening before the library opens its device lets the connection succeed even if the thread
    // has not reached accept yet.
    ASSERT_EQ(listen(listener, 1), 0);
    setenv("VELMORANT_VIRTUAL_MOUSE", socket_path.c_str(), 1);
    DriverLibrary cable(RuntimeFolder() / "hiddriver_2.so");
    ASSERT_TRUE(cable.available());

    // Opens the cable at once, then answers the first write only when told to.
    std::promise<void> write_arrived;
    std::promise<void> answer;
    std::thread mouse([&, answer_given = answer.get_future()]() mutable {
        const int fd = accept(listener, nullptr, nullptr);
        Bytes frame;
        const std::uint8_t opened[] = {0x82, 1, 0, 1};
        if (fd < 0 || !ReadExactly(fd, 7, frame) ||
            send(fd, opened, sizeof(opened), MSG_NOSIGNAL) != sizeof(opened) ||
            !ReadExactly(fd, 3 + kPollingReport.size(), frame)) {
            // Set on the failure path too, or the test would wait forever for a write that cannot
            // come.
            write_arrived.set_value();
            if (fd >= 0)
                close(fd);
            return;
        }
        write_arrived.set_value();
        answer_given.wait();
        const std::uint8_t written[] = {0x83, 1, 0, 1};
        send(fd, written, sizeof(written), MSG_NOSIGNAL);
        // Keeps the connection up until the library closes it. The buffer still has the size of
        // the last frame, 12 bytes, so a result of 0 can only mean the end.
        while (recv(fd, frame.data(), frame.size(), 0) > 0) {
        }
        close(fd);
    });

    cable.Set_VIDPID(0x1D57, 0xFA63);
    const bool opened = cable.Open_FeatureDevice() == 1;
    EXPECT_TRUE(opened);
    if (opened) {
        auto write = std::async(std::launch::async, [&] { return cable.Send(kPollingReport); });
        // Only once the write has reached the mouse is it truly in flight; closing earlier could
        // overtake it.
        write_arrived.get_future().wait();

        cable.Close_FeatureDevice();
        // The answer has not been given yet, so the write must still be pending. Had closing
        // waited for it, the call above would never have returned.
        EXPECT_EQ(write.wait_for(0s), std::future_status::timeout)
            << "closing waited for the write to end";
        answer.set_value();
        EXPECT_EQ(write.get(), 1) << "the write in flight keeps its device until it is answered";
        EXPECT_EQ(cable.Send(kPollingReport), 0) << "after closing nothing is written";
    } else {
        // Lets the mouse's accept give up.
        shutdown(listener, SHUT_RDWR);
    }

    // The thread uses the promises and the listener by reference, so it has to end before they go.
    mouse.join();
    close(listener);
    cable.Close_DevMonitor();
    unsetenv("VELMORANT_VIRTUAL_MOUSE");
}

// RUSAGE_CHILDREN counts only children that have ended and been waited for. A running mouse adds
// nothing until Stop() has collected it.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// With its descriptors used up, the mouse must wait for one instead of polling a listener that
// stays readable, and serve again once they are back.
TEST(VirtualMouseProcessTest, RunningOutOfDescriptorsNeitherSpinsNorStopsTheMouse)
{
    TempFolder folder;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit saved = limit;
    // The child inherits this limit. Only the soft limit is lowered, so it can be raised again
    // right after the start, before this process opens its own 100 sockets.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 48);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    auto mouse = std::make_unique<VirtualMouseProcess>(folder.path() / "mouse.sock",
                                                       std::vector<std::string>{"--cable"});
    setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_TRUE(mouse->running());

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, mouse->socket().c_str(), sizeof(address.sun_path) - 1);
    std::vector<int> flood;
    for (int i = 0; i < 100; ++i) {
        // Non-blocking, so that connect fails at once when the backlog is full instead of hanging
        // the test.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            flood.push_back(fd);
        else
            close(fd);
    }
    // Some stay in the listener's backlog: the mouse has no descriptor left to take them.
    EXPECT_LT(flood.size(), 100u);
    const double before = ChildrenCpuSeconds();
    std::this_thread::sleep_for(1500ms);
    for (const int fd : flood)
        close(fd);

    const Finished state = mouse->Control({"state"});
    EXPECT_EQ(state.exit_code, 0);
    EXPECT_NE(state.output.find("\"cable\": {\"attached\": true}"), std::string::npos)
        << state.output;
    // The control command's own time, taken while the mouse still runs and is not counted.
    // Subtracting it after Stop() leaves the mouse's share alone.
    const double control_cpu = ChildrenCpuSeconds() - before;
    mouse->Stop();
    // A busy loop would take about the whole pause; waiting takes next to nothing.
    EXPECT_LT(ChildrenCpuSeconds() - before - control_cpu, 0.5);
}

} // namespace
} // namespace velmorant
