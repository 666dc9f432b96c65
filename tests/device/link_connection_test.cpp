/*
 * Checks how the device link follows the cable, the receiver and Bluetooth LE as they come and go.
 * The tests start a link through LinkFixture, feed it changes, timer ticks and battery statuses,
 * and then read state(), the fake view and the log of driver calls. Taking posts or driver calls
 * empties their logs, so tests do that after Start to keep startup entries out of later checks.
 */
#include "abi/messages.h"
#include "device/ble_device_ids.h"
#include "tests/device/link_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velmorant::testing {
namespace {

using namespace std::chrono_literals;

// All three fields are compared, so an expected post must also carry zero parameters.
const PostedMessage kDeviceState{MSG_DEVICE_STATE, 0, 0};

class ConnectionTest : public ::testing::Test, public LinkFixture {};

TEST_F(ConnectionTest, NothingPresentLeavesEveryTransportUnseen)
{
    Start({.wired_library = false, .receiver_library = false});

    // Both paths are asked for even though neither library is present, and comparing vectors fixes
    // their order.
    EXPECT_EQ(loaded_libraries,
              (std::vector<std::filesystem::path>{"/opt/velmorant/hiddriver_2.so",
                                                  "/opt/velmorant/hiddriver_1.so"}));
    EXPECT_TRUE(driver_calls.Take().empty());
    EXPECT_EQ(state().wired_state, kNeverSeen);
    EXPECT_EQ(state().receiver_state, kNeverSeen);
    EXPECT_EQ(state().ble_connected, 0);
    EXPECT_EQ(state().any_connected, 0);
    EXPECT_EQ(state().awaiting_device, 1);
    EXPECT_TRUE(view.sleep_notice);
    EXPECT_FALSE(view.Lit(ConnectionIndicator::Cable));
    EXPECT_FALSE(view.Lit(ConnectionIndicator::Receiver));
    // Startup posts the device state once even when nothing is connected.
    EXPECT_EQ(view.TakePosts(), std::vector{kDeviceState});
}

TEST_F(ConnectionTest, StartOpensCableThenReceiver)
{
    Start({.cable_open = true, .receiver_open = true});

    // Each library gets its ids first, then its monitor, then the device. The message numbers are
    // in hexadecimal, and each library has its own pair, so the window can tell the cable's
    // messages from the receiver's.
    EXPECT_EQ(driver_calls.Take(), (std::vector<std::string>{
                                       "wired Set_VIDPID 1D57 FA63",
                                       "wired Open_DevMonitor 603 604",
                                       "wired Open_FeatureDevice",
                                       "receiver Set_VIDPID 1D57 FA60",
                                       "receiver Open_DevMonitor 601 602",
                                       "receiver Open_FeatureDevice",
                                   }));
    // Compares addresses: both monitors must be given this very window object.
    EXPECT_EQ(FakeWiredLibrary::window, &main_window);
    EXPECT_EQ(FakeReceiverLibrary::window, &main_window);
}

// Devices present at startup and the state they lead to. any_connected and awaiting_device are
// separate because a receiver can be attached while the mouse itself is silent, which gives 1 for
// both.
struct StartCase {
    Devices devices;
    int wired_state;
    int receiver_state;
    int any_connected;
    int awaiting_device;
    bool sleep_label;
};

class StartTest : public ::testing::TestWithParam<StartCase>, public LinkFixture {};

TEST_P(StartTest, SetsStateIndicatorsAndTimers)
{
    const StartCase& c = GetParam();
    Start(c.devices);

    EXPECT_EQ(state().wired_state, c.wired_state);
    EXPECT_EQ(state().receiver_state, c.receiver_state);
    EXPECT_EQ(state().ble_connected, c.devices.ble_present ? 1 : 0);
    EXPECT_EQ(state().any_connected, c.any_connected);
    EXPECT_EQ(state().awaiting_device, c.awaiting_device);
    // An open receiver does not prove that the mouse can be reached; this stays 0 until a battery
    // status is heard.
    EXPECT_EQ(state().wireless_online, 0);
    EXPECT_EQ(view.sleep_notice, c.sleep_label);
    EXPECT_EQ(view.Lit(ConnectionIndicator::Cable), c.devices.cable_open);
    EXPECT_EQ(view.Lit(ConnectionIndicator::Receiver), c.devices.receiver_open);
    // The cable charges the mouse: its arrival shows the charge animation.
    EXPECT_EQ(view.window_timers.count(TIMER_CHARGE_ANIMATION), c.devices.cable_open ? 1u : 0u);
    EXPECT_EQ(view.battery.charge == ChargeState::Charging, c.devices.cable_open);
    // The cable shows charging at once, but no level has been reported yet.
    EXPECT_EQ(view.battery.level, std::nullopt);
    // The watchdog starts with the open receiver, before the first battery status.
    EXPECT_EQ(view.window_timers.count(TIMER_WIRELESS_WATCHDOG), c.devices.receiver_open ? 1u : 0u);
    EXPECT_EQ(view.TakePosts(), std::vector{kDeviceState});
}

// Only the cable ends the wait for the device by itself; an attached receiver or Bluetooth LE
// presence leaves awaiting_device at 1.
INSTANTIATE_TEST_SUITE_P(
    Transports, StartTest,
    ::testing::Values(
        StartCase{{.cable_open = false}, kNeverSeen, kNeverSeen, 0, 1, true},
        StartCase{{.cable_open = true}, kAttached, kNeverSeen, 1, 0, false},
        // Receiver plugged in, mouse switched off: the receiver alone counts as connected.
        StartCase{{.receiver_open = true}, kNeverSeen, kAttached, 1, 1, true},
        StartCase{{.cable_open = true, .receiver_open = true}, kAttached, kAttached, 1, 0, false},
        // Bluetooth LE presence alone connects; the sleep notice goes with SetBleState later.
        StartCase{{.ble_present = true}, kNeverSeen, kNeverSeen, 1, 1, true}));

TEST_F(ConnectionTest, ReceiverWithSilentMouseDoesNotOfferWiredTabs)
{
    Start({.receiver_open = true});
    link->RefreshModeTabs();

    // Shown is also false for a tab the link never touched, so these checks only say that the tabs
    // were not offered.
    EXPECT_FALSE(view.Shown(SettingsTab::PollingRate));
    EXPECT_FALSE(view.Shown(SettingsTab::KeyDebounce));
    EXPECT_FALSE(view.Shown(SettingsTab::Light));

    // The first battery status marks the wireless mouse as online, which offers the two tabs, ends
    // the wait and takes down the sleep notice.
    link->NoteBatteryStatus();
    EXPECT_EQ(state().wireless_online, 1);
    EXPECT_TRUE(view.Shown(SettingsTab::PollingRate));
    EXPECT_TRUE(view.Shown(SettingsTab::KeyDebounce));
    EXPECT_FALSE(view.Shown(SettingsTab::Light));
    EXPECT_FALSE(view.sleep_notice);
    EXPECT_EQ(state().awaiting_device, 0);
}

TEST_F(ConnectionTest, BatteryStatusOnCableClearsWirelessOnline)
{
    Start({.receiver_open = true});
    link->NoteBatteryStatus();
    ASSERT_EQ(state().wireless_online, 1);

    // From here the mouse is on the cable, so the next status no longer counts as word from the
    // wireless side.
    SettledArrival(*link, true);
    link->NoteBatteryStatus();

    EXPECT_EQ(state().wireless_online, 0);
    EXPECT_FALSE(view.Lit(ConnectionIndicator::Receiver));
    EXPECT_EQ(state().wired_state, kAttached);
    // The receiver was not removed, so its watchdog keeps running although its indicator is dark.
    EXPECT_EQ(view.window_timers.count(TIMER_WIRELESS_WATCHDOG), 1u);
}

// An arrival or removal of one transport, with the others as given.
struct ChangeCase {
    // Becomes part of the test's name, so it must be unique in the suite and valid in an
    // identifier.
    const char* name;
    Devices devices;
    bool wired; // the cable changes, else the receiver
    bool arrived;
    int any_connected;
    // True for exactly one post to the main window, false for none.
    bool posts;
};

class ChangeTest : public ::testing::TestWithParam<ChangeCase>, public LinkFixture {};

TEST_P(ChangeTest, PostsDeviceStateOnlyWhenAloneUp)
{
    const ChangeCase& c = GetParam();
    Start(c.devices);
    // Startup leaves its own post and driver calls; they are dropped so that the checks below see
    // only the change.
    view.TakePosts();
    driver_calls.Take();

    // An arrival has to settle before it counts, while a removal must take effect within the call,
    // with no timer to fire.
    if (c.arrived)
        SettledArrival(*link, c.wired);
    else if (c.wired)
        link->OnWiredChange(false);
    else
        link->OnReceiverChange(false);

    const int changed = c.wired ? state().wired_state : state().receiver_state;
    EXPECT_EQ(changed, c.arrived ? kAttached : kDetached);
    EXPECT_EQ(state().any_connected, c.any_connected);
    // What decides is whether another transport is up, not whether any_connected changes: in
    // UnseenReceiverLeaves it is 0 before and after, yet one post is due.
    EXPECT_EQ(view.TakePosts().size(), c.posts ? 1u : 0u);
    const std::string library = c.wired ? "wired " : "receiver ";
    // The whole log is compared, so the other library must not be called, and the changed one
    // keeps its monitor open after a removal.
    EXPECT_EQ(driver_calls.Take(),
              std::vector<std::string>{library +
                                       (c.arrived ? "Open_FeatureDevice" : "Close_FeatureDevice")});
    EXPECT_EQ(view.window_timers.count(TIMER_WIRED_SETTLE), 0u);
    EXPECT_EQ(view.window_timers.count(TIMER_RECEIVER_SETTLE), 0u);
    EXPECT_EQ(view.Lit(c.wired ? ConnectionIndicator::Cable : ConnectionIndicator::Receiver),
              c.arrived);
}

INSTANTIATE_TEST_SUITE_P(
    Transports, ChangeTest,
    ::testing::Values(
        ChangeCase{"CableArrivesAlone", {}, true, true, 1, true},
        ChangeCase{"ReceiverArrivesAlone", {}, false, true, 1, true},
        ChangeCase{"CableArrivesBesideReceiver", {.receiver_open = true}, true, true, 1, false},
        ChangeCase{"CableArrivesBesideBle", {.ble_present = true}, true, true, 1, false},
        ChangeCase{"ReceiverLeavesAlone", {.receiver_open = true}, false, false, 0, true},
        ChangeCase{"ReceiverLeavesBesideCable",
                   {.cable_open = true, .receiver_open = true},
                   false,
                   false,
                   1,
                   false},
        ChangeCase{"CableLeavesAlone", {.cable_open = true}, true, false, 0, true},
        ChangeCase{"CableLeavesBesideBle",
                   {.cable_open = true, .ble_present = true},
                   true,
                   false,
                   1,
                   false},
        // A removal of a transport never seen still takes it to detached.
        ChangeCase{"UnseenReceiverLeaves", {}, false, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, RepeatedChangeDoesNothing)
{
    Start({.cable_open = true, .receiver_open = true});
    view.TakePosts();
    driver_calls.Take();

    // Both transports are attached since Start, so these arrivals must change nothing, and of the
    // two removals only the first may act.
    SettledArrival(*link, true);
    SettledArrival(*link, false);
    link->OnReceiverChange(false);
    link->OnReceiverChange(false);

    EXPECT_TRUE(view.window_timers.find(TIMER_WIRED_SETTLE) == view.window_timers.end());
    EXPECT_TRUE(view.window_timers.find(TIMER_RECEIVER_SETTLE) == view.window_timers.end());
    EXPECT_EQ(driver_calls.Take(), std::vector<std::string>{"receiver Close_FeatureDevice"});
    EXPECT_EQ(view.CountInLog(ConnectionIndicator::Receiver, false), 1);
    // The indicator log still holds the startup entries: the single lit entry for the cable is the
    // one from Start.
    EXPECT_EQ(view.CountInLog(ConnectionIndicator::Cable, true), 1);
    EXPECT_TRUE(view.TakePosts().empty());
}

TEST_F(ConnectionTest, CableRemovalEndsChargeDisplay)
{
    Start({.cable_open = true});
    link->OnWiredChange(false);

    EXPECT_EQ(state().awaiting_device, 1);
    EXPECT_TRUE(view.sleep_notice);
    // A default BatteryShown has no level, is not charging and is not last known, so this checks
    // that the whole display was cleared.
    EXPECT_EQ(view.battery, BatteryShown{});
    EXPECT_EQ(view.window_timers.count(TIMER_CHARGE_ANIMATION), 0u);
}

TEST_F(ConnectionTest, CableArrivalRestartsChargeAnimationAtZero)
{
    Start({});
    // Moves the animation off zero first; otherwise the zero below would not prove a restart.
    for (int tick = 0; tick < 5; ++tick)
        link->OnChargeTimer();
    SettledArrival(*link, true);

    EXPECT_EQ(link->battery().charge_value(), 0);
    EXPECT_EQ(view.battery, (BatteryShown{.charge = ChargeState::Charging}));
    EXPECT_EQ(view.window_timers.count(TIMER_CHARGE_ANIMATION), 1u);
    EXPECT_FALSE(view.sleep_notice);
}

TEST_F(ConnectionTest, ChargeAnimationWrapsAfterHundred)
{
    Start({});
    std::vector<int> shown;
    for (int tick = 0; tick < 53; ++tick) {
        link->OnChargeTimer();
        shown.push_back(view.charge_frame);
    }
    // The value grows by 2 a tick, and index 0 is the first tick. Index 50 shows 50 * 2 = 100,
    // index 51 starts over at 0 and index 52 shows 2, so 100 itself is shown and a full cycle
    // takes 51 ticks.
    EXPECT_EQ(shown[1], 2);
    EXPECT_EQ(shown[50], 100);
    EXPECT_EQ(shown[51], 0);
    EXPECT_EQ(shown[52], 2);
}

TEST_F(ConnectionTest, WatchdogHidesWirelessOnceAndNextStatusShowsIt)
{
    Start({.receiver_open = true});
    link->NoteBatteryStatus();
    ASSERT_TRUE(view.Lit(ConnectionIndicator::Receiver));

    // At the second expiry the mouse is already offline, so the log must not gain a second dark
    // entry for the receiver.
    link->OnWatchdogTimer();
    link->OnWatchdogTimer();

    EXPECT_EQ(view.CountInLog(ConnectionIndicator::Receiver, false), 1);
    EXPECT_EQ(state().wireless_online, 0);
    EXPECT_TRUE(view.sleep_notice);
    // The expired watchdog is stopped, not left to repeat; the next battery status has to start it
    // again.
    EXPECT_EQ(view.window_timers.count(TIMER_WIRELESS_WATCHDOG), 0u);

    link->NoteBatteryStatus();
    EXPECT_TRUE(view.Lit(ConnectionIndicator::Receiver));
    EXPECT_EQ(state().wireless_online, 1);
    // The period is in milliseconds. If the timer were missing, the lookup would insert 0 and the
    // comparison would still fail.
    EXPECT_EQ(view.window_timers[TIMER_WIRELESS_WATCHDOG], 6000);
}

TEST_F(ConnectionTest, WatchdogKeepsSleepNoticeHiddenWhileBleIsUp)
{
    Start({.receiver_open = true, .ble_present = true});
    link->SetBleState(true);
    link->NoteBatteryStatus();
    // The wireless mouse is lost here, but Bluetooth LE still reaches it, so the notice must not
    // come back.
    link->OnWatchdogTimer();

    EXPECT_FALSE(view.sleep_notice);
}

TEST_F(ConnectionTest, BleSwitchesLinkAndIndicators)
{
    Start({});
    view.TakePosts();

    link->SetBleState(true);
    // The id set here has a capital E, while the interface name is matched with a small e; the two
    // spellings are not interchangeable.
    EXPECT_EQ(ble.device_id(), u"VID&02045E");
    EXPECT_EQ(ble.product_id(), u"PID&0043");
    // The ids have to be in place before the link connects, and the vector fixes that order.
    EXPECT_EQ(ble.calls(),
              (std::vector{FakeBleLink::Call::kSetDeviceIds, FakeBleLink::Call::kConnect}));
    EXPECT_TRUE(view.Lit(ConnectionIndicator::Ble));
    EXPECT_FALSE(view.sleep_notice);
    EXPECT_EQ(state().awaiting_device, 0);
    EXPECT_EQ(state().any_connected, 1);

    link->SetBleState(false);
    EXPECT_EQ(ble.calls().back(), FakeBleLink::Call::kDisconnect);
    EXPECT_TRUE(ble.device_id().empty());
    EXPECT_FALSE(view.Lit(ConnectionIndicator::Ble));
    EXPECT_TRUE(view.sleep_notice);
    EXPECT_EQ(state().any_connected, 0);
    // One post for each switch, since no other transport was up either time.
    EXPECT_EQ(view.TakePosts(), (std::vector{kDeviceState, kDeviceState}));
}

TEST_F(ConnectionTest, BleBesideCablePostsNothing)
{
    Start({.cable_open = true});
    view.TakePosts();

    link->SetBleState(true);
    link->SetBleState(false);

    // The cable holds any_connected at 1 throughout, so the main window has no change to be told
    // about.
    EXPECT_TRUE(view.TakePosts().empty());
    EXPECT_EQ(state().any_connected, 1);
    EXPECT_FALSE(view.sleep_notice);
}

// The mouse on the cable and over Bluetooth LE: pulling the cable leaves Bluetooth LE to carry
// the applies, with no notice that the mouse is out of reach.
TEST_F(ConnectionTest, CableRemovedBesideBleKeepsApplyingOverBle)
{
    Start({.cable_open = true, .ble_present = true});
    link->SetBleState(true);
    link->OnWiredChange(false);

    EXPECT_EQ(state().awaiting_device, 0);
    EXPECT_FALSE(view.sleep_notice);
    EXPECT_EQ(state().any_connected, 1);
}

TEST_F(ConnectionTest, BleOffKeepsSleepNoticeHiddenWhileWirelessMouseIsHeard)
{
    Start({.receiver_open = true});
    // This status makes the mouse reachable through the receiver; without it, switching Bluetooth
    // LE off would bring the sleep notice back.
    link->NoteBatteryStatus();
    link->SetBleState(true);
    link->SetBleState(false);

    EXPECT_FALSE(view.sleep_notice);
}

TEST_F(ConnectionTest, BleAloneHidesWiredOnlyTabs)
{
    Start({});
    // Tabs start off in the fake view, so they are shown by hand first; otherwise the checks would
    // pass even if the link hid nothing.
    view.ShowSettingsTab(SettingsTab::PollingRate);
    view.ShowSettingsTab(SettingsTab::KeyDebounce);

    link->SetBleState(true);

    EXPECT_FALSE(view.Shown(SettingsTab::PollingRate));
    EXPECT_FALSE(view.Shown(SettingsTab::KeyDebounce));
    EXPECT_EQ(view.light_section_updates, 1);

    // Switching Bluetooth LE off leaves the tabs as they are.
    link->SetBleState(false);
    EXPECT_EQ(view.light_section_updates, 1);
}

struct InterfaceCase {
    const char* name;
    bool matches;
};

class InterfaceNameTest : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(InterfaceNameTest, MatchesBothIdsCaseSensitively)
{
    EXPECT_EQ(IsBleMouseInterface(GetParam().name), GetParam().matches);
}

// Both ids must occur, but nothing is needed around or between them: the bare "VID&02045ePID&0043"
// matches. A capital E, product 0044 or a missing vendor part each prevents a match.
INSTANTIATE_TEST_SUITE_P(
    Names, InterfaceNameTest,
    ::testing::Values(
        InterfaceCase{
            R"(\\?\HID#{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&02045e_PID&0043_REV&0001)",
            true},
        InterfaceCase{"VID&02045ePID&0043", true}, InterfaceCase{"_Dev_VID&02045E_PID&0043", false},
        InterfaceCase{"_Dev_VID&02045e_PID&0044", false}, InterfaceCase{"_Dev_PID&0043", false},
        InterfaceCase{"", false}));

TEST_F(ConnectionTest, DeviceInterfaceArrivalAndRemoval)
{
    Start({});
    const std::string mouse = "_Dev_VID&02045e_PID&0043";

    // The capital E keeps this name from matching, so the arrival is ignored.
    link->OnDeviceInterfaceArrival("_Dev_VID&02045E_PID&0043");
    EXPECT_EQ(state().ble_connected, 0);

    link->OnDeviceInterfaceArrival(mouse);
    link->OnDeviceInterfaceArrival(mouse);
    EXPECT_EQ(state().ble_connected, 1);
    // The two calls are one for the ids and one to connect; a second arrival that reconnected
    // would add more.
    EXPECT_EQ(ble.calls().size(), 2u); // one connect only

    // Removals are filtered by name too, so another device leaving must not disconnect the mouse.
    link->OnDeviceInterfaceRemoval("usb-keyboard");
    EXPECT_EQ(state().ble_connected, 1);
    link->OnDeviceInterfaceRemoval(mouse);
    EXPECT_EQ(state().ble_connected, 0);
    EXPECT_EQ(ble.calls().back(), FakeBleLink::Call::kDisconnect);
}

TEST_F(ConnectionTest, ShutdownEndsApplyThreadBeforeClosingLibraries)
{
    Start({.cable_open = true, .receiver_open = true});
    driver_calls.Take();

    link->RequestApply(0, 0);
    link->Shutdown();

    // The apply shares the log with the driver calls, so its place at the front shows that
    // Shutdown waited for it. The libraries then close in the reverse of their opening order, each
    // with its device before its monitor.
    EXPECT_EQ(driver_calls.Take(), (std::vector<std::string>{
                                       "apply",
                                       "receiver Close_FeatureDevice",
                                       "receiver Close_DevMonitor",
                                       "wired Close_FeatureDevice",
                                       "wired Close_DevMonitor",
                                   }));
    EXPECT_FALSE(wired_driver->available());
    EXPECT_FALSE(receiver_driver->available());

    // Destroying the link after Shutdown must not close anything a second time.
    link.reset();
    EXPECT_TRUE(driver_calls.Take().empty());
}

TEST_F(ConnectionTest, ApplyRequestsWithoutConnectionAreDropped)
{
    Start({});
    driver_calls.Take();
    link->RequestApply(0, 0);
    link->Shutdown();

    // An accepted request would have put "apply" at the front, as in the test above.
    EXPECT_EQ(driver_calls.Take().front(), "receiver Close_FeatureDevice");
}

// Arrivals, removals and settle timers firing in every order up to five events, for the cable
// and the receiver: once the last settle time has passed, the transport is attached and open
// exactly when its last change was an arrival, and it was never opened twice.
TEST(SettleTest, AnyOrderOfChangesEndsWithWhatIsAttached)
{
    for (const bool wired : {true, false}) {
        const std::string library = wired ? "wired " : "receiver ";
        const std::uint32_t settle = wired ? TIMER_WIRED_SETTLE : TIMER_RECEIVER_SETTLE;
        // Strings of A for arrival, R for removal and S for the settle timer. Lengths 0 to 5 give
        // 1 + 3 + 9 + 27 + 81 + 243 = 364 orders for each transport.
        std::vector<std::string> orders = {""};
        for (int length = 1; length <= 5; ++length) {
            // Collected separately, because appending to orders inside the loop over it would
            // invalidate the loop's iterators.
            std::vector<std::string> longer;
            for (const std::string& order : orders) {
                // Only strings from the previous round are extended; extending shorter ones again
                // would produce duplicates.
                if (static_cast<int>(order.size()) == length - 1) {
                    for (const char event : {'A', 'R', 'S'})
                        longer.push_back(order + event);
                }
            }
            orders.insert(orders.end(), longer.begin(), longer.end());
        }
        for (const std::string& order : orders) {
            SCOPED_TRACE(library + order);
            LinkFixture fixture;
            DeviceLink& link = fixture.Start({});
            // The fixture is new for each order, but the call log is shared by the whole process,
            // so the startup calls are dropped here.
            driver_calls.Take();
            bool attached = false;
            for (const char event : order) {
                if (event == 'S') {
                    // A timer that is not running cannot fire, so S is then skipped.
                    if (fixture.view.window_timers.count(settle) != 0)
                        link.OnSettleTimer(settle);
                    continue;
                }
                // The expected outcome depends on the last A or R alone: "ARA" ends attached,
                // "AAR" does not.
                attached = event == 'A';
                if (wired)
                    link.OnWiredChange(attached);
                else
                    link.OnReceiverChange(attached);
            }
            // Lets a pending arrival settle; after an order such as "RA" the device would
            // otherwise not be open yet.
            if (fixture.view.window_timers.count(settle) != 0)
                link.OnSettleTimer(settle);

            // Replays the log. Opening an open device is an error, while closing a closed one is
            // accepted.
            bool open = false;
            for (const std::string& call : driver_calls.Take()) {
                if (call == library + "Open_FeatureDevice") {
                    EXPECT_FALSE(open) << "opened twice";
                    open = true;
                } else if (call == library + "Close_FeatureDevice") {
                    open = false;
                }
            }
            EXPECT_EQ(open, attached);
            const std::int32_t transport_state = wired ? fixture.state().wired_state
                                                       : fixture.state().receiver_state;
            // Compared with kAttached only, because a transport that is not attached may be
            // kNeverSeen, as after the empty order, or kDetached, as after "R".
            EXPECT_EQ(transport_state == kAttached, attached);
            EXPECT_EQ(fixture.state().any_connected, attached ? 1 : 0);
        }
    }
}

} // namespace
} // namespace velmorant::testing
