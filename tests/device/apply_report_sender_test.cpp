/*
 * Drives a ReportSender over fake cable, receiver and Bluetooth LE transports and checks which one
 * takes a report, in how many writes and with which pauses. A test sets the connection state and
 * sends a report; the fakes keep the bytes, while the fake clock keeps the pauses and can change
 * the state during one, as the mouse's acknowledgement would. Cable comes first, then the receiver
 * if the mouse is online, then Bluetooth LE. Only the receiver repeats, up to ten times until
 * acknowledged. The wires of both driver fakes are static, so they must be reset between tests and
 * between table cases.
 */
#include "device/report_sender.h"
#include "protocol/report.h"
#include "tests/device/fake_ble_link.h"
#include "tests/device/fake_driver_library.h"
#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace velmorant {
namespace {

using testing::FakeBleLink;
using testing::FakeReceiverLibrary;
using testing::FakeWire;
using testing::FakeWiredLibrary;
using Bytes = std::vector<std::uint8_t>;

FakeWire& fake_wired = FakeWiredLibrary::wire;
FakeWire& fake_receiver = FakeReceiverLibrary::wire;
using std::chrono::milliseconds;
using Sleeps = std::vector<milliseconds>;
constexpr Delivery kDelivered = Delivery::Delivered;
constexpr Delivery kNotDelivered = Delivery::NotDelivered;

// Fills the report with rising numbers so that a lost or shifted byte is visible, then sets the
// kind and length. A length of 15 gives kind, 15, 3, 4 and so on up to 15. The length must be at
// least 2 and fit in report.bytes.
Report MakeReport(std::uint8_t kind, std::size_t length)
{
    Report report;
    report.length = length;
    for (std::size_t i = 0; i < length; ++i)
        report.bytes[i] = static_cast<std::uint8_t>(i + 1);
    report.bytes[0] = kind;
    report.bytes[1] = static_cast<std::uint8_t>(length);
    return report;
}

const Report kShort = MakeReport(kLightPowerReport, 15);
const Report kPolling = MakeReport(kPollingReport, 9);
const Report kLong = MakeReport(kMacroReport, 131); // selector (byte 2) is 3

// Builds the expected pauses: Repeat(200 ms, 3, {500 ms}) is 200, 200, 200, 500.
Sleeps Repeat(milliseconds each, int count, Sleeps tail = {})
{
    Sleeps sleeps(static_cast<std::size_t>(count), each);
    sleeps.insert(sleeps.end(), tail.begin(), tail.end());
    return sleeps;
}

class ReportSenderTest : public ::testing::Test {
protected:
    // The Bluetooth LE link takes writes once it knows the mouse's ids, as a connected one does.
    ReportSenderTest() { ble.SetDeviceIds(u"VID&02045E", u"PID&0043"); }

    void SetUp() override
    {
        // Clears both the recorded writes and the scripted results of the previous test. Tests
        // with several cases call SetUp again for the same reason.
        fake_wired = {};
        fake_receiver = {};
    }

    // For cable and receiver, 0 is never seen, 1 attached and 2 detached. The receiver counts as
    // up only when online is 1 too.
    void Connect(std::int32_t wired, std::int32_t receiver, std::int32_t online, std::int32_t ble)
    {
        state.wired_state = wired;
        state.receiver_state = receiver;
        state.wireless_online = online;
        state.ble_connected = ble;
    }

    Delivery Send(const Report& report)
    {
        return sender.SendReport(report.bytes.data(), static_cast<int>(report.length));
    }

    ConnectionState state;
    CFeatureDriver wired{FakeWiredLibrary::Exports()};
    CFeatureDriver receiver{FakeReceiverLibrary::Exports()};
    FakeBleLink ble;
    FakeClock clock;
    std::vector<std::string> debug_lines;
    // Declared last because it is built from the members above. It sees what Connect writes to
    // state later, so the connection can change after construction.
    ReportSender sender{
        state, wired, receiver,
        ble,   clock, [this](std::string_view line) { debug_lines.emplace_back(line); }};
};

TEST_F(ReportSenderTest, PicksTheFirstTransportThatIsUp)
{
    // Uncarried: nothing written, because the transport up cannot carry the report.
    enum Route { None, Uncarried, Cable, Receiver, Ble };
    struct Case {
        const char* name;
        std::int32_t wired, receiver, online, ble;
        const Report* report;
        Route route;
    };
    const Case cases[] = {
        {"nothing up", 0, 0, 0, 0, &kShort, None},
        {"cable", 1, 1, 1, 1, &kShort, Cable},
        {"cable never seen", 0, 1, 1, 0, &kShort, Receiver},
        {"cable detached", 2, 1, 1, 1, &kShort, Receiver},
        {"receiver without the mouse heard", 0, 1, 0, 1, &kShort, Ble},
        {"receiver without the mouse, no ble", 0, 1, 0, 0, &kShort, None},
        {"receiver detached", 0, 2, 1, 0, &kShort, None},
        {"ble only", 2, 2, 1, 1, &kShort, Ble},
        {"polling rate not over ble", 0, 0, 0, 1, &kPolling, Uncarried},
        {"polling rate by cable", 1, 0, 0, 1, &kPolling, Cable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // SetUp resets only the static wires; the Bluetooth LE fake belongs to the fixture and
        // would otherwise still hold the previous case's write.
        ble.ClearWrites();
        FakeClock fresh_clock;
        ReportSender fresh{state, wired, receiver, ble, fresh_clock};
        Connect(c.wired, c.receiver, c.online, c.ble);
        // The mouse acknowledges at once, so the receiver takes one write as well.
        fresh_clock.on_sleep = [this](int) { state.write_acknowledged = 1; };

        const Delivery result = fresh.SendReport(c.report->bytes.data(),
                                                 static_cast<int>(c.report->length));

        const std::vector<Bytes> sent = {
            Bytes(c.report->bytes.begin(), c.report->bytes.begin() + c.report->length)};
        // Yields the one expected write for the transport of this case and an empty list for the
        // others, so a report sent over two transports at once fails.
        const auto expect_on = [&](Route route) {
            return c.route == route ? sent : std::vector<Bytes>{};
        };
        EXPECT_EQ(fake_wired.writes, expect_on(Cable));
        EXPECT_EQ(fake_receiver.writes, expect_on(Receiver));
        EXPECT_EQ(ble.writes(), expect_on(Ble));
        // A report the transport cannot carry is told apart from one that failed: NotCarried when
        // only Bluetooth LE is up for the polling report, NotDelivered when nothing is up.
        EXPECT_EQ(result, c.route == None        ? kNotDelivered
                          : c.route == Uncarried ? Delivery::NotCarried
                                                 : kDelivered);
        // Without a write there is no pause at all.
        EXPECT_EQ(fresh_clock.sleeps().empty(), c.route == None || c.route == Uncarried);
    }
}

TEST_F(ReportSenderTest, ShortReportByCableIsOneWriteWithoutRetry)
{
    Connect(1, 1, 1, 1);
    EXPECT_EQ(Send(kShort), kDelivered);
    EXPECT_EQ(clock.sleeps(), Sleeps{milliseconds(500)});

    // From here the cable write fails. The receiver and Bluetooth LE are both up, yet a short
    // report does not move on to them.
    fake_wired.result = 0;
    EXPECT_EQ(Send(kShort), kNotDelivered);
    EXPECT_EQ(fake_wired.writes.size(), 2u);
    EXPECT_TRUE(fake_receiver.writes.empty());
    EXPECT_TRUE(ble.writes().empty());
    EXPECT_EQ(clock.sleeps().size(), 1u) << "a failed write is not followed by a pause";
}

TEST_F(ReportSenderTest, LongReportByCableGoesAsThreeFullChunks)
{
    Connect(1, 0, 0, 0);
    EXPECT_EQ(Send(kLong), kDelivered);
    ASSERT_EQ(fake_wired.writes.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const Bytes& chunk = fake_wired.writes[k];
        ASSERT_EQ(chunk.size(), 64u);
        EXPECT_EQ(chunk[0], 0x09);
        EXPECT_EQ(chunk[1], 0x40);
        EXPECT_EQ(chunk[2], kLong.bytes[2]);
        EXPECT_EQ(chunk[3], k);
    }
    // Each of the three chunks is followed by 200 ms, and the finished report by a further 500 ms.
    EXPECT_EQ(clock.sleeps(), Repeat(milliseconds(200), 3, {milliseconds(500)}));
}

// Unlike a short report, a long one whose cable write fails is sent again from its start over the
// next transport that is up.
TEST_F(ReportSenderTest, LongReportWhoseLastCableChunkFailsGoesTheNextWay)
{
    struct Case {
        const char* name;
        std::int32_t online;
        std::size_t receiver_writes, ble_writes;
    };
    // With the mouse online the receiver takes three chunks. With online at 0 it is passed over,
    // and Bluetooth LE takes the report whole in a single write.
    for (const Case& c : {Case{"receiver", 1, 3, 0}, Case{"ble", 0, 0, 1}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        ble.ClearWrites();
        Connect(1, 1, c.online, 1);
        // The first two chunks succeed and the third fails, so success of the earlier ones must
        // not count as delivery.
        fake_wired.results = {1, 1, 0};
        fake_receiver.results = {1, 1, 1};
        fake_receiver.result = 0;
        // The mouse acknowledges the first 2.4 GHz pass.
        clock.on_sleep = [this](int) {
            // The callback also runs in the pauses between cable chunks, so it holds the
            // acknowledgement back until the receiver has been written to.
            if (!fake_receiver.writes.empty())
                state.write_acknowledged = 1;
        };
        EXPECT_EQ(Send(kLong), kDelivered);
        EXPECT_EQ(fake_wired.writes.size(), 3u);
        EXPECT_EQ(fake_receiver.writes.size(), c.receiver_writes);
        EXPECT_EQ(ble.writes().size(), c.ble_writes);
        clock.on_sleep = nullptr;
    }
}

TEST_F(ReportSenderTest, ShortReportOverReceiverRepeatsUntilAcknowledged)
{
    Connect(0, 1, 1, 0);
    // Left over from an earlier write: it must not stop this one before its first attempt.
    state.write_acknowledged = 1;
    // Pauses are numbered from 0, so the acknowledgement comes in the pause right after the first
    // write.
    clock.on_sleep = [this](int pause) {
        if (pause == 0)
            state.write_acknowledged = 1;
    };
    EXPECT_EQ(Send(kShort), kDelivered);
    EXPECT_EQ(fake_receiver.writes.size(), 1u);
    // The first 500 ms is the wait for the acknowledgement, the second the pause that follows a
    // finished report.
    EXPECT_EQ(clock.sleeps(), (Sleeps{milliseconds(500), milliseconds(500)}));
    EXPECT_EQ(debug_lines, std::vector<std::string>{"Wireless Send = 1"});
}

// The receiver takes every write for a mouse that sleeps: however the writes went, only the
// mouse's acknowledgement makes a report delivered.
TEST_F(ReportSenderTest, UnacknowledgedReceiverWritesStopAfterTenAndAreNotDelivered)
{
    struct Case {
        const char* name;
        const Report* report;
        int result;
        std::size_t writes;
        Sleeps sleeps;
    };
    // A long report is three chunks, so ten passes make 30 writes with 1000 ms after each. The
    // closing 500 ms appears when the writes succeeded, even though the report is not delivered,
    // and is absent when they failed.
    const Case cases[] = {
        {"short, written", &kShort, 1, 10, Repeat(milliseconds(500), 10, {milliseconds(500)})},
        {"short, failing", &kShort, 0, 10, Repeat(milliseconds(500), 10)},
        {"long, written", &kLong, 1, 30, Repeat(milliseconds(1000), 30, {milliseconds(500)})},
        {"long, failing", &kLong, 0, 30, Repeat(milliseconds(1000), 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FakeClock fresh_clock;
        ReportSender fresh{state, wired, receiver, ble, fresh_clock};
        // Bluetooth LE is connected as well, so that falling back to it would be possible and
        // therefore noticed.
        Connect(0, 1, 1, 1);
        fake_receiver.result = c.result;
        EXPECT_EQ(fresh.SendReport(c.report->bytes.data(), static_cast<int>(c.report->length)),
                  kNotDelivered);
        EXPECT_EQ(fake_receiver.writes.size(), c.writes);
        EXPECT_EQ(fresh_clock.sleeps(), c.sleeps);
        EXPECT_TRUE(ble.writes().empty()) << "the receiver's result never leads to another way";
    }
}

TEST_F(ReportSenderTest, AnAcknowledgementInTheLastPauseStillCounts)
{
    Connect(0, 1, 1, 0);
    clock.on_sleep = [this](int pause) {
        // Pause 9 is the one after the tenth and last write, so the flag has to be looked at once
        // more after the final wait.
        if (pause == 9)
            state.write_acknowledged = 1;
    };
    EXPECT_EQ(Send(kShort), kDelivered);
    EXPECT_EQ(fake_receiver.writes.size(), 10u);
}

// A refused write is neither repeated nor followed by a pause, although the report did reach the
// fake link.
TEST_F(ReportSenderTest, BleWriteCountsOnlyWhenTheMouseConfirmedIt)
{
    Connect(0, 0, 0, 1);
    ble.set_write_result(kNotDelivered);
    EXPECT_EQ(Send(kShort), kNotDelivered);
    EXPECT_EQ(ble.writes().size(), 1u);
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(ReportSenderTest, LongReportOverReceiverEndsItsPassThenStopsWhenAcknowledged)
{
    Connect(0, 1, 1, 0);
    // Acknowledged after the second chunk of the second pass.
    clock.on_sleep = [this](int pause) {
        // Pauses 0 to 2 belong to the first pass and 3 to 5 to the second, so the acknowledgement
        // arrives with one chunk still to go. That chunk is sent, which gives six writes and not
        // five.
        if (pause == 4)
            state.write_acknowledged = 1;
    };
    EXPECT_EQ(Send(kLong), kDelivered);
    ASSERT_EQ(fake_receiver.writes.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const Bytes& chunk = fake_receiver.writes[i];
        ASSERT_EQ(chunk.size(), 64u);
        // Byte 1 is 64 in the first two chunks of a pass and 12 in the third, although that chunk
        // is also 64 bytes long. By cable it is 64 in all three.
        EXPECT_EQ(chunk[1], i % 3 == 2 ? 0x0C : 0x40);
        EXPECT_EQ(chunk[2], kLong.bytes[2]);
        EXPECT_EQ(chunk[3], i % 3) << "the chunk index restarts with every pass";
    }
    EXPECT_EQ(clock.sleeps(), Repeat(milliseconds(1000), 6, {milliseconds(500)}));
    // The debug line seen with a short report over the receiver is not written for a long one.
    EXPECT_TRUE(debug_lines.empty());
}

// A null pointer or a length of 0 is turned away before any transport is touched, even with all of
// them up.
TEST_F(ReportSenderTest, RefusesWhatCannotBeAReport)
{
    Connect(1, 1, 1, 1);
    EXPECT_EQ(sender.SendReport(nullptr, 15), kNotDelivered);
    EXPECT_EQ(sender.SendReport(kShort.bytes.data(), 0), kNotDelivered);
    EXPECT_TRUE(fake_wired.writes.empty());
    EXPECT_TRUE(clock.sleeps().empty());
}

} // namespace
} // namespace velmorant
