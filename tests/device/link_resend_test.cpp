// What the mouse has not taken goes out as soon as it can take it: the link says when, the
// sender says what the mouse took, and the apply keeps the rest pending.

#include "device/report_sender.h"
#include "protocol/apply_sequence.h"
#include "protocol/profile_session.h"
#include "protocol/report.h"
#include "tests/device/link_fixture.h"
#include "tests/support/new_profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmorant::testing {
namespace {

// References to the libraries' static wires: assigning to one, as in fake_wired = {}, resets the
// wire itself and not a copy.
FakeWire& fake_wired = FakeWiredLibrary::wire;
FakeWire& fake_receiver = FakeReceiverLibrary::wire;

// The receiver's online flag is left from before it was pulled, but nothing has been heard since.
void ReceiverBackBesideCablePulled(DeviceLink& link)
{
    // This status gives the first true. The cable then arrives with the receiver gone, which gives
    // the second. The receiver's return and the cable's departure add no call, because the mouse
    // has not been heard through the receiver since it came back.
    link.NoteBatteryStatus();
    link.OnReceiverChange(false);
    SettledArrival(link, true);
    SettledArrival(link, false);
    link.OnWiredChange(false);
}

// When the link calls the mouse reachable, by what happened before: everything again after a
// silence or with nothing attached, only what is pending after a handover or a short gap.
TEST(LinkReachability, SaysWhenTheMouseMayHaveForgotten)
{
    struct Case {
        const char* name;
        Devices devices;
        std::function<void(DeviceLink&)> events;
        // The may_have_forgotten values expected, in call order. An empty list means the link did
        // not call the mouse reachable.
        std::vector<bool> reachable;
    };
    const Case cases[] = {
        {"cable at start", {.cable_open = true}, [](DeviceLink&) {}, {true}},
        {"receiver at start, mouse not heard", {.receiver_open = true}, [](DeviceLink&) {}, {}},
        {"receiver at start, then heard",
         {.receiver_open = true},
         [](DeviceLink& link) { link.NoteBatteryStatus(); },
         {true}},
        {"heard again within the watchdog",
         {.receiver_open = true},
         [](DeviceLink& link) {
             link.NoteBatteryStatus();
             link.NoteBatteryStatus();
         },
         {true}},
        {"woken after a silence",
         {.receiver_open = true},
         [](DeviceLink& link) {
             link.NoteBatteryStatus();
             // The watchdog firing between two statuses is what makes the second one a wake-up.
             // Without it, the case above gives a single true.
             link.OnWatchdogTimer();
             link.NoteBatteryStatus();
         },
         {true, true}},
        {"cable pulled, receiver hears the mouse",
         {.cable_open = true, .receiver_open = true},
         [](DeviceLink& link) {
             link.OnWiredChange(false);
             link.NoteBatteryStatus();
         },
         {true, false}},
        {"cable pulled, mouse silent for the watchdog",
         {.cable_open = true, .receiver_open = true},
         [](DeviceLink& link) {
             link.OnWiredChange(false);
             // The watchdog runs out before the receiver hears the mouse, so the handover no
             // longer counts as short and the second value is true instead of false.
             link.OnWatchdogTimer();
             link.NoteBatteryStatus();
         },
         {true, true}},
        {"cable plugged in beside the receiver",
         {.receiver_open = true},
         [](DeviceLink& link) {
             link.NoteBatteryStatus();
             SettledArrival(link, true);
         },
         {true, false}},
        {"cable pulled beside a receiver plugged in again: the mouse is not heard yet",
         {.receiver_open = true},
         ReceiverBackBesideCablePulled,
         {true, true}},
        {"... and then heard",
         {.receiver_open = true},
         [](DeviceLink& link) {
             ReceiverBackBesideCablePulled(link);
             link.NoteBatteryStatus();
         },
         {true, true, false}},
        {"cable alone pulled and plugged in again",
         {.cable_open = true},
         [](DeviceLink& link) {
             link.OnWiredChange(false);
             SettledArrival(link, true);
         },
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case, because reachable collects calls from Start() onwards: with the
        // cable open, the first true is there before events has done anything.
        LinkFixture fixture;
        c.events(fixture.Start(c.devices));
        EXPECT_EQ(fixture.reachable, c.reachable);
    }
}

// The link, the sender and the apply over the fake drivers and the fake clock; the apply runs
// where the page would ask for it, when the link calls the mouse reachable.
class ResendTest : public ::testing::Test, public LinkFixture {
protected:
    void SetUp() override
    {
        // The wires are static and outlive a test, and Start() sets open_result but does not clear
        // them.
        fake_wired = {};
        fake_receiver = {};
        ProfileList profiles;
        profiles.push_back(DefaultProfile());
        session.Load(std::move(profiles), std::vector<std::uint8_t>(kProfileHeadSize, 0));
        // The mouse acknowledges each 2.4 GHz write during the pause after it, while awake.
        clock.on_sleep = [this](int) {
            // With no receiver write recorded, the flag is left alone, so pauses during cable
            // traffic do not change it.
            if (!fake_receiver.writes.empty())
                link->state().write_acknowledged = mouse_awake ? 1 : 0;
        };
        on_reachable = [this](bool may_have_forgotten) {
            // This has to come before the HasPending() check. With no edit waiting, that check
            // would skip the apply that a forgetful mouse needs.
            if (may_have_forgotten)
                session.SetFullApply();
            if (session.HasPending())
                sequence.Apply();
        };
    }

    void EditPollingRate()
    {
        // The modulo wraps 3 to 0, so the rate stays in 0..3 and differs from the old one. That
        // leaves exactly the polling report pending.
        session.Edit([](ProfileData& p) { p.polling_rate = (p.polling_rate + 1) % 4; });
    }

    static std::vector<std::uint8_t> Kinds(const FakeWire& wire)
    {
        // The first byte of a write is the report's kind, which is enough to compare what was sent
        // and in which order.
        std::vector<std::uint8_t> kinds;
        for (const auto& write : wire.writes)
            kinds.push_back(write[0]);
        return kinds;
    }

    bool mouse_awake = true;
    ProfileSession session{[](const StoreImage&) { return true; }};
    std::optional<ReportSender> sender;
    // Declared after session because its initializer uses session, and members are initialised in
    // declaration order.
    ApplySequence sequence{
        session,
        {.awaiting_device = [this] { return link->state().awaiting_device == 1; },
         .send_report =
             [this](const std::uint8_t* report, int length) {
                 // Built on the first report, not in SetUp(): the link and the drivers exist only
                 // once Start() has made them, and Start() can itself set off the first apply
                 // through DetectAtStart().
                 if (!sender)
                     sender.emplace(link->state(), *wired_driver, *receiver_driver, ble, clock);
                 return sender->SendReport(report, length);
             },
         .stop_watchdog = [] {},
         .start_watchdog = [] {},
         .show_apply_ring = [] { return false; },
         .hide_apply_ring = [] {}}};
};

// Compared as a whole list, so a missing, repeated or reordered report fails the test.
const std::vector<std::uint8_t> kFullApply = {kStartReport, kSensorReport, kLightPowerReport,
                                              kPollingReport, kButtonReport};

TEST_F(ResendTest, AFailedCableWriteGoesOutOverTheReceiverWhenTheCableGoes)
{
    DeviceLink& link = Start({.cable_open = true, .receiver_open = true});
    EXPECT_EQ(Kinds(fake_wired), kFullApply);
    // Replacing the wire drops the five writes of the first apply and makes the following cable
    // writes fail through result 0.
    fake_wired = {.result = 0};
    EditPollingRate();
    sequence.Apply();
    EXPECT_TRUE(session.HasPending());

    link.OnWiredChange(false);
    // The status heard through the receiver completes the handover with may_have_forgotten false,
    // so the pending polling report goes out alone.
    link.NoteBatteryStatus();
    EXPECT_EQ(Kinds(fake_receiver), std::vector<std::uint8_t>{kPollingReport});
    EXPECT_FALSE(session.HasPending());

    // With the cable already gone, this leaves nothing attached, so the next status counts as a
    // mouse that may have forgotten.
    link.OnReceiverChange(false);
    SettledArrival(link, false);
    link.NoteBatteryStatus();
    // The wire was not cleared since the handover: one polling report plus the five of a full
    // apply makes six.
    EXPECT_EQ(fake_receiver.writes.size(), 1u + kFullApply.size())
        << "the mouse was out of reach: it gets everything again";
}

TEST_F(ResendTest, AnUnacknowledgedWriteGoesOutWhenTheMouseWakes)
{
    DeviceLink& link = Start({.receiver_open = true});
    link.NoteBatteryStatus();
    EXPECT_EQ(Kinds(fake_receiver), kFullApply);

    mouse_awake = false;
    // Cleared so that the count below holds the retries of the one edited report and not the five
    // writes before them.
    fake_receiver = {};
    EditPollingRate();
    sequence.Apply();
    EXPECT_EQ(fake_receiver.writes.size(), 10u) << "ten unacknowledged attempts";
    EXPECT_TRUE(session.HasPending());

    // The silence turns the next status into a wake-up. That is why the whole profile follows and
    // not just the polling report that was left pending.
    link.OnWatchdogTimer();
    mouse_awake = true;
    fake_receiver = {};
    link.NoteBatteryStatus();
    EXPECT_EQ(Kinds(fake_receiver), kFullApply);
    EXPECT_FALSE(session.HasPending());
}

TEST_F(ResendTest, AHandoverAfterEverythingWasTakenSendsNothing)
{
    DeviceLink& link = Start({.cable_open = true, .receiver_open = true});
    EditPollingRate();
    sequence.Apply();
    EXPECT_FALSE(session.HasPending());

    link.OnWiredChange(false);
    link.NoteBatteryStatus();
    SettledArrival(link, true);
    EXPECT_TRUE(fake_receiver.writes.empty());
    // Five reports from the start and one for the edit. Coming back to the cable adds none, as
    // both handovers report false and nothing is pending.
    EXPECT_EQ(Kinds(fake_wired),
              (std::vector<std::uint8_t>{kStartReport, kSensorReport, kLightPowerReport,
                                         kPollingReport, kButtonReport, kPollingReport}));
}

} // namespace
} // namespace velmorant::testing
