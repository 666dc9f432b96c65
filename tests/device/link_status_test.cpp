/*
 * Checks how status words from the mouse become connection state, battery display and profile
 * changes. Driver messages enter through the router, which passes connection changes to the link
 * and status words to the handler; Bluetooth notifications are first posted to the main window and
 * take effect when that post is delivered. The handler then updates the link's state, the fake
 * view and the profile session, where current and applied profiles are compared separately.
 * StartWith() has to run first in the fixture tests, because it loads the profile and builds the
 * handler and the router. Many tests call the handler directly and so leave out decoding and
 * posting.
 */
#include "abi/messages.h"
#include "device/status_handler.h"
#include "device/status_router.h"
#include "profile/dpi_stage_switch.h"
#include "profile/profile_defaults.h"
#include "protocol/status_word.h"
#include "tests/device/link_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <sstream>
#include <thread>

namespace velmorant::testing {
namespace {

// The link, the handler and the router over one loaded profile whose saves are counted.
class StatusFixture : public LinkFixture {
public:
    // Counted by the session's save callback, which reports success, so a test can tell a recorded
    // change from one that was ignored.
    std::atomic<int> saves{0};
    ProfileSession session{SaveStoreFunction([this](const StoreImage&) {
        ++saves;
        return true;
    })};
    std::string standard_output;
    std::vector<std::string> trace;
    // Empty until StartWith(), because both are built on the link, which exists only after
    // Start().
    std::optional<StatusHandler> handler;
    std::optional<StatusRouter> router;

    void StartWith(const Devices& devices)
    {
        auto profile = std::make_unique<ProfileData>();
        MakeNewProfile(*profile, u"test");
        // Gives the stages 10, 20 and so on up to 80, so the DPI in a pop-up tells which stage it
        // was read from: 30 is stage 3, index 2.
        for (int stage = 0; stage < kDpiStages; ++stage)
            profile->dpi_x[stage] = 10 * (stage + 1);
        ProfileList profiles;
        profiles.push_back(std::move(profile));
        session.Load(std::move(profiles), {});

        Start(devices);
        handler.emplace(*link, view, session);
        router.emplace(
            *link, *handler, view, [this](std::string_view line) { standard_output += line; },
            [this](std::string_view line) { trace.emplace_back(line); });
        // Drops what the start itself posted, so that a test sees only the messages it caused.
        view.TakePosts();
    }

    // Routes the messages posted to the main window, as its loop would.
    void DeliverPosts()
    {
        for (const PostedMessage& posted : view.TakePosts())
            router->HandleMessage(posted.message, posted.wparam, posted.lparam);
    }
};

class StatusTest : public ::testing::Test, public StatusFixture {};

TEST(StatusWordTest, Packing)
{
    // The code fills the high half and the value the low half: 0x4013 and 0x5000 make 0x40135000.
    EXPECT_EQ(PackDataMessage(0x4013, 0x5000), 0x40135000u);
    // Only the low half of lParam is the value.
    EXPECT_EQ(PackDataMessage(0x4013, 0x7FFF5000), 0x40135000u);
    // -1 has all its bits set; they must stay in the low half and not run into the code.
    EXPECT_EQ(PackDataMessage(0x4013, -1), 0x4013FFFFu);
    // A change has the marker 0x7F00 as its code. Arrival, 1, becomes 1; departure, 0, becomes 2;
    // another number becomes 0, which is neither.
    EXPECT_EQ(PackChangeMessage(1), 0x7F000001u);
    EXPECT_EQ(PackChangeMessage(0), 0x7F000002u);
    EXPECT_EQ(PackChangeMessage(2), 0x7F000000u);
}

TEST(StatusWordTest, BleNotificationIsLittleEndian)
{
    // Bytes 13 40 give the code 0x4013 and bytes 03 65 the value 0x6503. The fifth byte is
    // ignored.
    const std::array<std::uint8_t, 5> data{0x13, 0x40, 0x03, 0x65, 0xFF};
    const std::optional<StatusWord> word = DecodeBleNotification(data);
    ASSERT_TRUE(word);
    EXPECT_EQ(word->code, 0x4013);
    EXPECT_EQ(word->value, 0x6503);
    // Three bytes cannot hold both a code and a value, so there is no word.
    EXPECT_FALSE(DecodeBleNotification(std::span(data).first(3)));
}

TEST_F(StatusTest, DriverMessagesReachConnectionAndHandler)
{
    StartWith({});

    // A data message that carries the change marker is taken for a change.
    EXPECT_TRUE(router->HandleMessage(MSG_RECEIVER_DATA, 0x7F00, 1));
    // An arrival counts once its settle timer has fired, so the timer is fired by hand before the
    // state is read. The departure further down needs no timer.
    link->OnSettleTimer(TIMER_RECEIVER_SETTLE);
    EXPECT_EQ(state().receiver_state, kAttached);
    // Value 3 is neither arrival nor departure, so the receiver stays attached.
    router->HandleMessage(MSG_RECEIVER_DATA, 0x7F00, 3);
    EXPECT_EQ(state().receiver_state, kAttached);
    router->HandleMessage(MSG_RECEIVER_CHANGE, 0, 0);
    EXPECT_EQ(state().receiver_state, kDetached);
    router->HandleMessage(MSG_WIRED_CHANGE, 1, 0);
    link->OnSettleTimer(TIMER_WIRED_SETTLE);
    EXPECT_EQ(state().wired_state, kAttached);
    // On the change message too, a number other than 0 or 1 leaves the connection as it was.
    router->HandleMessage(MSG_WIRED_CHANGE, 7, 0);
    EXPECT_EQ(state().wired_state, kAttached);

    // Bits of lParam above the value must not change the code.
    router->HandleMessage(MSG_WIRED_DATA, 0x5013, 0x10000);
    EXPECT_EQ(state().write_acknowledged, 1);
    // The same code with a low byte of 1 withdraws the acknowledgement that the line before gave.
    router->HandleMessage(MSG_RECEIVER_DATA, 0x5013, 1);
    EXPECT_EQ(state().write_acknowledged, 0);

    router->HandleMessage(MSG_RECEIVER_DATA, 0x8013, 1);
    EXPECT_EQ(saves, 1);
    // False tells the caller that the message is not the router's to handle.
    EXPECT_FALSE(router->HandleMessage(MSG_APPLY_REQUEST, 0, 0));
}

TEST_F(StatusTest, BleNotificationIsHandledOnTheUiThread)
{
    StartWith({.ble_present = true});
    const std::array<std::uint8_t, 4> acknowledged{0x13, 0x50, 0x00, 0x00};

    // Stands in for the Bluetooth thread. It is joined before the state is read, so the 0 below
    // shows that the callback posted the word and did not act on it.
    std::thread bluetooth_stack([&] { router->OnBleValueChanged(acknowledged); });
    bluetooth_stack.join();
    EXPECT_EQ(state().write_acknowledged, 0);
    // The post is handled here, on the test's own thread, and only now does the acknowledgement
    // show.
    DeliverPosts();

    EXPECT_EQ(state().write_acknowledged, 1);
    EXPECT_EQ(standard_output, "HR ");
    ASSERT_EQ(trace.size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves the rest of the trace line open.
    EXPECT_EQ(trace[0].rfind("dwLeft = 5013, dwRight = 0000, ", 0), 0u);
}

TEST_F(StatusTest, ShortBleNotificationsAreDropped)
{
    StartWith({.ble_present = true});
    const std::array<std::uint8_t, 2> two{0x13, 0x50};

    router->OnBleValueChanged({});
    router->OnBleValueChanged(two);

    // The size is written out, but nothing is posted or traced, so a short notification has no
    // later effect.
    EXPECT_EQ(standard_output, "datasize 0\ndatasize 2\n");
    EXPECT_TRUE(view.TakePosts().empty());
    EXPECT_TRUE(trace.empty());
}

// The receiver and the cable share HandleDeviceStatus and differ in which of them is open at the
// start. Bluetooth has its own entry point.
enum class Road { kReceiver, kCable, kBle };

constexpr ChargeState kCharging = ChargeState::Charging;

struct BatteryCase {
    const char* name;
    Road road;
    // The high byte is the level and the low byte the charge state, so 0x3C03 means 60 % and
    // charging.
    std::uint16_t value;
    BatteryShown shown;
    bool animating;
};

class BatteryTest : public ::testing::TestWithParam<BatteryCase>, public StatusFixture {};

TEST_P(BatteryTest, ShowsLevelOrCharging)
{
    const BatteryCase& c = GetParam();
    StartWith({.cable_open = c.road == Road::kCable, .receiver_open = c.road == Road::kReceiver});
    // Charging at 55 %, its animation running.
    handler->ShowBattery(55);
    link->battery().ShowCharging(std::nullopt);

    if (c.road == Road::kBle)
        handler->HandleBleStatus(kStatusBattery, c.value);
    else
        handler->HandleDeviceStatus(kStatusBattery, c.value);

    EXPECT_EQ(view.battery, c.shown);
    EXPECT_EQ(view.window_timers.count(TIMER_CHARGE_ANIMATION), c.animating ? 1u : 0u);
    EXPECT_EQ(saves, 0);
}

// The roads read the same kind of word differently. 0x6503 carries level 101, which is no level,
// so the receiver keeps 55. 0xC800 is 200: the receiver shows 100, while Bluetooth keeps 55 and
// stops the animation. On the cable 0x3200 shows 50 as charging although its low byte is 0.
// Bluetooth's 0x3202 shows 100, because full outweighs the level of 50.
INSTANTIATE_TEST_SUITE_P(
    Roads, BatteryTest,
    ::testing::Values(
        BatteryCase{"ReceiverLevel", Road::kReceiver, 0x5000, {80}, false},
        BatteryCase{"ReceiverChargingWithoutALevelKeepsTheLastOne",
                    Road::kReceiver,
                    0x6503,
                    {55, kCharging},
                    true},
        BatteryCase{"ReceiverChargingAtALevel", Road::kReceiver, 0x3C03, {60, kCharging}, true},
        BatteryCase{"ReceiverLevelTooHigh", Road::kReceiver, 0xC800, {100}, false},
        BatteryCase{"ReceiverFullCountsAsLevel", Road::kReceiver, 0x6402, {100}, false},
        BatteryCase{"CableFull", Road::kCable, 0x6402, {100}, false},
        BatteryCase{"CableChargingShowsItsLevel", Road::kCable, 0x3200, {50, kCharging}, true},
        BatteryCase{"BleFull", Road::kBle, 0x3202, {100}, false},
        BatteryCase{"BleCharging", Road::kBle, 0x2A03, {42, kCharging}, true},
        BatteryCase{"BleLevel", Road::kBle, 0x2A00, {42}, false},
        BatteryCase{"BleLevelTooHighKeepsDisplay", Road::kBle, 0xC800, {55}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, TheBatteryShowsNoLevelUntilTheMouseReportsOneAndItsIconFollowsTheLevel)
{
    StartWith({.receiver_open = true});
    // The mouse behind the receiver has not spoken yet.
    EXPECT_EQ(view.battery, (BatteryShown{.last_known = true}));
    // Level 101 is out of range and there is no earlier level to keep, so the display says
    // charging with no number.
    handler->HandleDeviceStatus(kStatusBattery, 0x6503);
    EXPECT_EQ(view.battery, (BatteryShown{.charge = ChargeState::Charging}));
    const struct {
        std::uint16_t value;
        int level;
    } steps[] = {{0x0500, 5}, {0x0000, 0}, {0x3C00, 60}, {0xC800, 100}};
    // 0x0000 must show as 0 %, which is not the same as no level, and 0xC800, 200, is held at 100.
    for (const auto& step : steps) {
        handler->HandleDeviceStatus(kStatusBattery, step.value);
        EXPECT_EQ(view.battery, BatteryShown{step.level}) << step.value;
    }
    // Forgetting drops the level and the charge state, and leaves no last-known mark behind.
    link->battery().Forget();
    EXPECT_EQ(view.battery, BatteryShown{});
}

TEST_F(StatusTest, ASleepingMouseKeepsItsLevelMarkedAsTheLastKnownOne)
{
    StartWith({.receiver_open = true});
    handler->HandleDeviceStatus(kStatusBattery, 0x3C00);
    EXPECT_EQ(view.battery, BatteryShown{60});
    link->state().wireless_online = 1;
    // Fires the watchdog as after a silence. The level of 60 stays on display and gains the
    // last-known mark.
    link->OnWatchdogTimer();
    EXPECT_TRUE(view.sleep_notice);
    EXPECT_EQ(view.battery, (BatteryShown{60, ChargeState::NotCharging, true}));
    // 0x3B is 59. A new report replaces the level and removes the mark.
    handler->HandleDeviceStatus(kStatusBattery, 0x3B00);
    EXPECT_EQ(view.battery, BatteryShown{59});
}

TEST_F(StatusTest, OneChargeAnimationRunsAndFullOnTheCableStopsIt)
{
    StartWith({.cable_open = true});
    // The cable alone starts the animation, before the mouse has reported its battery.
    EXPECT_EQ(view.window_timers.count(TIMER_CHARGE_ANIMATION), 1u);
    for (int tick = 0; tick < 3; ++tick)
        link->OnChargeTimer();
    // Three ticks put the frame two steps on, not three.
    EXPECT_EQ(view.charge_frame, 2 * kChargeAnimationStep);

    handler->HandleDeviceStatus(kStatusBattery, 0x6402);
    EXPECT_EQ(view.window_timers.count(TIMER_CHARGE_ANIMATION), 0u);
    EXPECT_EQ(view.battery, BatteryShown{100});
}

TEST_F(StatusTest, OnlyDeviceBatteryStatusFeedsWatchdog)
{
    StartWith({.receiver_open = true, .ble_present = true});

    handler->HandleBleStatus(kStatusBattery, 0x5000);
    // A battery report over Bluetooth says nothing about the receiver's radio link, so the online
    // flag must stay 0.
    EXPECT_EQ(state().wireless_online, 0);

    handler->HandleDeviceStatus(kStatusBattery, 0x5000);
    EXPECT_EQ(state().wireless_online, 1);
    EXPECT_TRUE(view.Lit(ConnectionIndicator::Receiver));
}

struct AckCase {
    std::uint16_t value;
    int acknowledged;
};

class AcknowledgeTest : public ::testing::TestWithParam<AckCase>, public StatusFixture {};

TEST_P(AcknowledgeTest, LowByteZeroAcknowledges)
{
    StartWith({});
    for (bool ble : {false, true}) {
        // Set to the opposite of what is expected, so the handler has to write the flag for the
        // check to pass.
        link->state().write_acknowledged = 1 - GetParam().acknowledged;
        if (ble)
            handler->HandleBleStatus(kStatusAcknowledge, GetParam().value);
        else
            handler->HandleDeviceStatus(kStatusAcknowledge, GetParam().value);
        EXPECT_EQ(state().write_acknowledged, GetParam().acknowledged) << "ble " << ble;
    }
}

// 0x0100 is not zero as a whole, but its low byte is, so it acknowledges. 0x0001 does not.
INSTANTIATE_TEST_SUITE_P(Values, AcknowledgeTest,
                         ::testing::Values(AckCase{0x0000, 1}, AckCase{0x0100, 1},
                                           AckCase{0x0001, 0}, AckCase{0xFFFF, 0}));

TEST_F(StatusTest, DpiStageChangeIsRecordedAndPoppedUp)
{
    StartWith({.receiver_open = true});

    handler->HandleDeviceStatus(kStatusDpiStage, 3);

    // The mouse counts stages from 1 and the profile from 0, so a reported 3 is stored as 2 while
    // the view gets 3. The applied profile follows because the mouse has already switched.
    EXPECT_EQ(session.CurrentProfile().dpi_stage, 2);
    EXPECT_EQ(session.AppliedProfile().dpi_stage, 2);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(view.dpi_stage, 3);
    // The 30 is dpi_x at index 2, as StartWith() filled it.
    EXPECT_EQ(view.TakePosts(), (std::vector{PostedMessage{MSG_DPI_POPUP, 0, 30}}));
}

// A press reported for a stage that is off cannot make it current: the mouse is out of step
// with the profile, so it gets the profile's stages again instead of a pop-up of a stage's 0 DPI.
struct DpiPressCase {
    const char* name;
    std::array<std::int32_t, kDpiStages> enabled;
    std::uint16_t pressed; // 1..8
    bool taken;
};

class DpiPressTest : public ::testing::TestWithParam<DpiPressCase>, public StatusFixture {};

TEST_P(DpiPressTest, OnlyAStageThatIsOnBecomesCurrent)
{
    const DpiPressCase& press = GetParam();
    StartWith({.receiver_open = true});
    // First all stages go on, then the unwanted ones go off. Each case wants at least one stage,
    // and the second pass does not switch that one off, so no step in it leaves the profile
    // without a stage.
    session.Edit([&](ProfileData& profile) {
        for (int stage = 0; stage < kDpiStages; ++stage)
            SwitchDpiStage(profile, stage, true);
        for (int stage = 0; stage < kDpiStages; ++stage)
            SwitchDpiStage(profile, stage, press.enabled[stage] != 0);
    });
    session.Record([](ProfileData&) {}); // the mouse holds the stages as they are
    // Preparing the stages may have saved, so the count starts again just before the press.
    saves = 0;
    // Read after the switching, because turning stages off can move the current one.
    const std::int32_t before = session.CurrentProfile().dpi_stage;

    handler->HandleDeviceStatus(kStatusDpiStage, press.pressed);

    const int reported = press.pressed - 1;
    if (press.taken) {
        EXPECT_EQ(session.CurrentProfile().dpi_stage, reported);
        EXPECT_EQ(view.dpi_stage, press.pressed);
        EXPECT_EQ(view.TakePosts(),
                  (std::vector{PostedMessage{MSG_DPI_POPUP, 0, 10 * press.pressed}}));
        EXPECT_EQ(saves, 1);
    } else {
        // The profile keeps its stage, the view is not touched and nothing is saved. The one
        // message posted asks for an apply, which sends the profile's stages to the mouse.
        EXPECT_EQ(session.CurrentProfile().dpi_stage, before);
        EXPECT_EQ(view.dpi_stage, 0);
        EXPECT_EQ(view.TakePosts(), (std::vector{PostedMessage{MSG_APPLY_REQUEST, 0, 0}}));
        EXPECT_EQ(saves, 0);
    }
    // applied_profile is what the mouse holds: the stage it reported either way.
    EXPECT_EQ(session.AppliedProfile().dpi_stage, reported);
}

// A press is taken when enabled[pressed - 1] is set: stage 3 reads index 2, which is on, and stage
// 7 reads index 6, which is off in the default set.
INSTANTIATE_TEST_SUITE_P(
    Stages, DpiPressTest,
    ::testing::Values(DpiPressCase{"DefaultStageThree", {1, 1, 1, 1, 1, 1, 0, 0}, 3, true},
                      DpiPressCase{"DefaultStageSevenOff", {1, 1, 1, 1, 1, 1, 0, 0}, 7, false},
                      DpiPressCase{"DefaultStageEightOff", {1, 1, 1, 1, 1, 1, 0, 0}, 8, false},
                      DpiPressCase{"FirstStageSwitchedOff", {0, 1, 1, 1, 1, 1, 0, 0}, 1, false},
                      DpiPressCase{"EighthStageSwitchedOn", {1, 1, 1, 1, 1, 1, 1, 1}, 8, true},
                      DpiPressCase{"OnlyStageFourOn", {0, 0, 0, 1, 0, 0, 0, 0}, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, LightEffectIsRecordedAndSelected)
{
    StartWith({});
    // Starting may already have updated the section, so the check below counts from here.
    const int updates = view.light_section_updates;

    // The mode is not the whole value: 0x0025 is recorded and selected as 2.
    handler->HandleBleStatus(kStatusLightEffect, 0x0025);

    EXPECT_EQ(session.CurrentProfile().light_mode, 2);
    EXPECT_EQ(session.AppliedProfile().light_mode, 2);
    EXPECT_EQ(view.light_effect, 2);
    EXPECT_EQ(view.light_section_updates, updates + 1);
    EXPECT_EQ(saves, 1);
}

struct PollingCase {
    std::uint16_t code;
    int polling_rate;
};

class PollingRateTest : public ::testing::TestWithParam<PollingCase>, public StatusFixture {};

TEST_P(PollingRateTest, MouseRateCodeBecomesChoice)
{
    StartWith({});
    handler->HandleDeviceStatus(kStatusPollingRate, GetParam().code);

    // Both profiles change together, since the mouse already runs at the rate it reports and
    // nothing is left to send.
    EXPECT_EQ(session.CurrentProfile().polling_rate, GetParam().polling_rate);
    EXPECT_EQ(session.AppliedProfile().polling_rate, GetParam().polling_rate);
    EXPECT_EQ(saves, 1);
}

// The codes halve as the choice goes up: 8, 4, 2, 1 become 0, 1, 2, 3.
INSTANTIATE_TEST_SUITE_P(Codes, PollingRateTest,
                         ::testing::Values(PollingCase{8, 0}, PollingCase{4, 1}, PollingCase{2, 2},
                                           PollingCase{1, 3}));

struct IgnoredCase {
    const char* name;
    std::uint16_t code;
    std::uint16_t value;
};

class IgnoredStatusTest : public ::testing::TestWithParam<IgnoredCase>, public StatusFixture {};

TEST_P(IgnoredStatusTest, ChangesNothing)
{
    StartWith({});
    const ProfileData before = session.CurrentProfile();
    // Cleared so that a word wrongly taken for an acknowledgement would show as 1 below.
    link->state().write_acknowledged = 0;

    // The same word goes through both entry points, so neither may act on it.
    handler->HandleDeviceStatus(GetParam().code, GetParam().value);
    handler->HandleBleStatus(GetParam().code, GetParam().value);

    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(view.TakePosts().empty());
    EXPECT_EQ(view.dpi_stage, 0);
    EXPECT_EQ(view.light_effect, std::nullopt);
    EXPECT_EQ(session.CurrentProfile().dpi_stage, before.dpi_stage);
    EXPECT_EQ(session.CurrentProfile().polling_rate, before.polling_rate);
    EXPECT_EQ(state().write_acknowledged, 0);
}

// The values lie just outside what is accepted: stages run from 1 to 8, so 0 and 9 are refused,
// and 3 is no rate code although it lies between 2 and 4. In 0x1012 and 0x5012 the low byte is
// 0x12 and not 0x13, so matching the high byte alone is not enough.
INSTANTIATE_TEST_SUITE_P(Words, IgnoredStatusTest,
                         ::testing::Values(IgnoredCase{"DpiStageZero", 0x1013, 0},
                                           IgnoredCase{"DpiStageNine", 0x1013, 9},
                                           IgnoredCase{"NotAStatusCode", 0x1012, 3},
                                           IgnoredCase{"AcknowledgeWithoutLowByte", 0x5012, 0},
                                           IgnoredCase{"PollingZero", 0x2013, 0},
                                           IgnoredCase{"PollingNotARateCode", 0x2013, 3},
                                           IgnoredCase{"PollingNine", 0x2013, 9},
                                           IgnoredCase{"Accepted", 0x6013, 5},
                                           IgnoredCase{"RecordZero", 0x8013, 0},
                                           IgnoredCase{"RecordSix", 0x8013, 6},
                                           IgnoredCase{"UnknownKind", 0x3013, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, RecordOnlyStatusSavesAndKeepsAnUnappliedEditPending)
{
    StartWith({});
    const std::int32_t applied_brightness = session.AppliedProfile().brightness;
    // The edit itself does not save, so the one save counted below comes from the status.
    session.Edit([](ProfileData& profile) { profile.brightness = 7; });

    handler->HandleDeviceStatus(kStatusRecord80, 5);

    EXPECT_EQ(saves, 1);
    // Saving must not mark the edit as taken. The applied brightness keeps its old value, so the
    // difference is still there for the next apply.
    EXPECT_EQ(session.AppliedProfile().brightness, applied_brightness);
}

} // namespace
} // namespace velmorant::testing
