/*
 * Tracks whether the mouse is reached by cable, receiver or Bluetooth LE and keeps the indicators,
 * tabs and battery display in step. Change messages, timers and interface notifications alter the
 * flags in state_, then FollowTransport compares the transport now in use with the last one and
 * reports the mouse reachable when a new one begins. DetectAtStart has to come first: it creates
 * the apply thread, loads the libraries and opens the devices, and Shutdown takes these down
 * again. A cable or receiver arrival acts only after its settle timer, a removal at once. Flags
 * are set before FollowTransport or RefreshModeTabs runs, since both read them.
 */
#include "device/device_link.h"

#include "abi/messages.h"
#include "device/ble_device_ids.h"

#include <chrono>
#include <utility>

namespace velmorant {

namespace {

// The sender's order: the cable, the receiver while the mouse behind it is heard, Bluetooth LE.
// None while the apply would do nothing: until a device is heard from again after the cable went
// (the receiver's online flag may still be left from before).
Transport TransportInUse(const ConnectionState& state)
{
    // Tested before the transports: with the cable just pulled, the receiver attached and
    // wireless_online still 1, the answer is None, not Receiver, until NoteBatteryStatus clears
    // the flag.
    if (state.awaiting_device != 0)
        return Transport::None;
    if (state.wired_state == kAttached)
        return Transport::Cable;
    if (state.receiver_state == kAttached && state.wireless_online != 0)
        return Transport::Receiver;
    if (state.ble_connected != 0)
        return Transport::Ble;
    return Transport::None;
}

} // namespace

// The result of Load can be dropped: a failed load leaves the driver unavailable,
// Open_FeatureDevice then returns 0, and DetectAtStart treats the device as not attached.
void LoadDriverLibrary(CFeatureDriver& driver, const std::filesystem::path& library)
{
    driver.Load(library);
}

bool OpenDriver(CFeatureDriver& driver, int product_id, const VelmorantWindow& window,
                std::uint32_t data_message, std::uint32_t change_message)
{
    driver.Set_VIDPID(kDriverVendorId, product_id);
    // The monitor is opened before the device and stays open when the device does not open, so a
    // device plugged in later can still be announced by change_message.
    driver.Open_DevMonitor(&window, data_message, change_message);
    return driver.Open_FeatureDevice() != 0;
}

DeviceLink::DeviceLink(DeviceLinkPorts ports) : ports_(std::move(ports)) {}

DeviceLink::~DeviceLink()
{
    Shutdown();
}

void DeviceLink::DetectAtStart()
{
    started_ = true;
    // RequestApply drops requests while there is no thread, so the thread exists before
    // FollowTransport below can call mouse_reachable.
    apply_thread_ = std::make_unique<ApplyThread>(state_, ports_.apply);
    ports_.load_driver(ports_.wired_driver, ports_.exe_folder / kWiredLibrary);
    ports_.load_driver(ports_.receiver_driver, ports_.exe_folder / kReceiverLibrary);
    DeviceView& view = ports_.view;

    if (OpenDriver(ports_.wired_driver, kWiredProductId, ports_.main_window, MSG_WIRED_DATA,
                   MSG_WIRED_CHANGE)) {
        state_.wired_state = kAttached;
        state_.awaiting_device = 0;
        ShowSleepNotice(false);
        // The cable charges the mouse.
        battery_.ShowCharging(std::nullopt);
        view.ShowIndicator(ConnectionIndicator::Cable, true);
    } else {
        state_.wired_state = kNeverSeen;
        state_.awaiting_device = 1;
        ShowSleepNotice(true);
        view.ShowIndicator(ConnectionIndicator::Cable, false);
    }

    if (OpenDriver(ports_.receiver_driver, kReceiverProductId, ports_.main_window,
                   MSG_RECEIVER_DATA, MSG_RECEIVER_CHANGE)) {
        state_.receiver_state = kAttached;
        // Counts the silence from the start: if no battery status comes within the period and no
        // transport is in use, the mouse is taken to have forgotten its settings.
        StartWatchdog();
        view.ShowIndicator(ConnectionIndicator::Receiver, true);
    } else {
        state_.receiver_state = kNeverSeen;
        view.ShowIndicator(ConnectionIndicator::Receiver, false);
    }

    state_.ble_connected = ports_.ble_mouse_present() ? 1 : 0;
    // Needs all three results, so it follows both opens and the Bluetooth LE test. From here on
    // the handlers change it only when the other two connections are down.
    state_.any_connected = state_.wired_state == kAttached || state_.receiver_state == kAttached ||
                           state_.ble_connected == 1;
    PostDeviceState();
    // With the cable attached this goes from None to Cable and calls mouse_reachable(true), as
    // may_have_forgotten_ starts out true.
    FollowTransport();
}

// An arrival only starts the settle timer, and ReceiverArrived does the opening when it fires. A
// removal takes effect at once and also cancels an arrival still settling.
void DeviceLink::OnReceiverChange(bool arrived)
{
    DeviceView& view = ports_.view;
    if (arrived) {
        // A repeated arrival is ignored, so it neither restarts the settle time nor opens the
        // device twice.
        if (state_.receiver_state == kAttached || receiver_settling_)
            return;
        receiver_settling_ = true;
        view.StartWindowTimer(TIMER_RECEIVER_SETTLE, kArrivalSettleMs);
        return;
    }
    if (std::exchange(receiver_settling_, false))
        view.StopWindowTimer(TIMER_RECEIVER_SETTLE);
    // Reached also when a settling arrival was cancelled: if the receiver was already detached
    // there is nothing to close or report.
    if (state_.receiver_state == kDetached)
        return;
    state_.receiver_state = kDetached;
    view.ShowIndicator(ConnectionIndicator::Receiver, false);
    ports_.receiver_driver.Close_FeatureDevice();
    RefreshModeTabs();
    view.StopWindowTimer(TIMER_WIRELESS_WATCHDOG);
    // With the cable or Bluetooth LE still up, any_connected stays 1 and the main window gets no
    // message.
    if (state_.wired_state != kAttached && state_.ble_connected == 0) {
        state_.any_connected = 0;
        PostDeviceState();
    }
    FollowTransport();
}

// The receiver being plugged in does not yet mean that the mouse is heard. If awaiting_device is
// set, FollowTransport still finds None here, and the first battery status makes the switch.
void DeviceLink::ReceiverArrived()
{
    DeviceView& view = ports_.view;
    state_.receiver_state = kAttached;
    view.ShowIndicator(ConnectionIndicator::Receiver, true);
    RefreshModeTabs();
    ports_.receiver_driver.Open_FeatureDevice();
    // If wireless_online is still 1 from before the receiver was removed, this watchdog clears it
    // unless the mouse reports in time.
    StartWatchdog();
    if (state_.wired_state != kAttached && state_.ble_connected == 0) {
        state_.any_connected = 1;
        PostDeviceState();
    }
    FollowTransport();
}

// Works like OnReceiverChange, but pulling the cable also decides whether applies must wait for
// the mouse to be heard again.
void DeviceLink::OnWiredChange(bool arrived)
{
    DeviceView& view = ports_.view;
    if (arrived) {
        if (state_.wired_state == kAttached || wired_settling_)
            return;
        wired_settling_ = true;
        view.StartWindowTimer(TIMER_WIRED_SETTLE, kArrivalSettleMs);
        return;
    }
    if (std::exchange(wired_settling_, false))
        view.StopWindowTimer(TIMER_WIRED_SETTLE);
    if (state_.wired_state == kDetached)
        return;
    state_.wired_state = kDetached;
    ports_.wired_driver.Close_FeatureDevice();
    // Bluetooth LE up beside the cable still reaches the mouse: applies go on over it.
    const bool reached_by_ble = state_.ble_connected != 0;
    // Without Bluetooth LE this makes the transport None even if the receiver is attached. The
    // next battery status over the receiver ends the wait.
    state_.awaiting_device = reached_by_ble ? 0 : 1;
    ShowSleepNotice(!reached_by_ble);
    view.ShowIndicator(ConnectionIndicator::Cable, false);
    RefreshModeTabs();
    battery_.Forget();
    // Has to be settled before FollowTransport, which reads any_connected: with nothing left
    // attached, the next connection gets everything again.
    if (state_.receiver_state != kAttached && state_.ble_connected == 0) {
        state_.any_connected = 0;
        PostDeviceState();
    }
    FollowTransport();
}

// The state and awaiting_device are both set before FollowTransport, which would otherwise not see
// the cable as the transport in use.
void DeviceLink::WiredArrived()
{
    DeviceView& view = ports_.view;
    state_.wired_state = kAttached;
    ports_.wired_driver.Open_FeatureDevice();
    state_.awaiting_device = 0;
    ShowSleepNotice(false);
    view.ShowIndicator(ConnectionIndicator::Cable, true);
    RefreshModeTabs();
    battery_.ShowCharging(std::nullopt);
    if (state_.receiver_state != kAttached && state_.ble_connected == 0) {
        state_.any_connected = 1;
        PostDeviceState();
    }
    FollowTransport();
}

void DeviceLink::OnSettleTimer(std::uint32_t timer_id)
{
    // Window timers repeat, so the timer is stopped first to make the settle time run out once.
    // Clearing the flag with exchange makes a tick that comes after a removal do nothing.
    ports_.view.StopWindowTimer(timer_id);
    if (timer_id == TIMER_WIRED_SETTLE && std::exchange(wired_settling_, false))
        WiredArrived();
    else if (timer_id == TIMER_RECEIVER_SETTLE && std::exchange(receiver_settling_, false))
        ReceiverArrived();
}

// Called for the interface notifications below. Cable and receiver keep their precedence: with the
// cable attached, the transport stays Cable whether this goes on or off.
void DeviceLink::SetBleState(bool on)
{
    DeviceView& view = ports_.view;
    state_.ble_connected = on ? 1 : 0;
    if (on) {
        // The ids go in before each Connect: CBleLink::Disconnect clears them, and its Connect
        // returns at once while either is empty.
        ports_.ble_link.SetDeviceIds(std::u16string(kBleDeviceId), std::u16string(kBleProductId));
        ports_.ble_link.Connect();
        state_.awaiting_device = 0;
        ShowSleepNotice(false);
        view.ShowIndicator(ConnectionIndicator::Ble, true);
        RefreshModeTabs();
    } else {
        ports_.ble_link.Disconnect();
        view.ShowIndicator(ConnectionIndicator::Ble, false);
        // The notice appears only if neither the receiver hears the mouse nor the cable holds it.
        if (state_.wireless_online == 0 && state_.wired_state != kAttached)
            ShowSleepNotice(true);
    }
    if (state_.receiver_state != kAttached && state_.wired_state != kAttached) {
        state_.any_connected = on ? 1 : 0;
        PostDeviceState();
    }
    FollowTransport();
}

void DeviceLink::OnDeviceInterfaceArrival(std::string_view interface_name)
{
    // One mouse may announce several matching interfaces. The test for 0 makes only the first of
    // them connect.
    if (IsBleMouseInterface(interface_name) && state_.ble_connected == 0)
        SetBleState(true);
}

void DeviceLink::OnDeviceInterfaceRemoval(std::string_view interface_name)
{
    if (IsBleMouseInterface(interface_name))
        SetBleState(false);
}

// A battery status proves that the mouse is awake, so it restarts the silence count. Without the
// cable it also marks the mouse as heard by the receiver and ends the wait that pulling the cable
// began.
void DeviceLink::NoteBatteryStatus()
{
    DeviceView& view = ports_.view;
    view.StopWindowTimer(TIMER_WIRELESS_WATCHDOG);
    StartWatchdog();
    if (state_.wired_state == kAttached) {
        // A mouse on the cable does not count as a 2.4 GHz mouse.
        if (state_.wireless_online != 0) {
            state_.wireless_online = 0;
            view.ShowIndicator(ConnectionIndicator::Receiver, false);
            RefreshModeTabs();
        }
        return;
    }
    if (state_.wireless_online == 0) {
        state_.wireless_online = 1;
        view.ShowIndicator(ConnectionIndicator::Receiver, true);
        RefreshModeTabs();
    }
    state_.awaiting_device = 0;
    ShowSleepNotice(false);
    // After a short gap, such as cable pulled and then receiver heard, this goes from None to
    // Receiver and calls mouse_reachable(false). Had the watchdog fired in between, it would be
    // true.
    FollowTransport();
}

// Runs once for each silence, since the timer is stopped here and started again by the next
// battery status or receiver arrival. If Bluetooth LE is up, the transport moves from Receiver to
// Ble and the mouse does not count as out of reach.
void DeviceLink::OnWatchdogTimer()
{
    DeviceView& view = ports_.view;
    view.StopWindowTimer(TIMER_WIRELESS_WATCHDOG);
    if (state_.wireless_online != 0) {
        state_.wireless_online = 0;
        view.ShowIndicator(ConnectionIndicator::Receiver, false);
        RefreshModeTabs();
        if (state_.ble_connected == 0 && state_.wired_state != kAttached)
            ShowSleepNotice(true);
    }
    // A whole watchdog period without the mouse: it may have slept or lost power meanwhile.
    if (TransportInUse(state_) == Transport::None)
        may_have_forgotten_ = true;
    FollowTransport();
}

// Call it after the connection flags have changed. With no usable connection neither branch runs,
// and the polling rate and debounce tabs stay as they were.
void DeviceLink::RefreshModeTabs()
{
    DeviceView& view = ports_.view;
    view.UpdateLightSections();
    view.HideSettingsTab(SettingsTab::Light);
    if (state_.wired_state == kAttached ||
        (state_.receiver_state == kAttached && state_.wireless_online != 0)) {
        view.ShowSettingsTab(SettingsTab::PollingRate);
        view.ShowSettingsTab(SettingsTab::KeyDebounce);
    } else if (state_.ble_connected != 0) {
        // Polling rate and key debounce cannot be set over Bluetooth LE alone.
        view.HideSettingsTab(SettingsTab::PollingRate);
        view.HideSettingsTab(SettingsTab::KeyDebounce);
    }
}

void DeviceLink::OnChargeTimer()
{
    battery_.OnAnimationTick();
}

void DeviceLink::RequestApply(std::uintptr_t wparam, std::intptr_t lparam)
{
    // Before DetectAtStart and after Shutdown there is no thread, and the request is dropped.
    if (apply_thread_)
        apply_thread_->PostThreadMessage(MSG_APPLY, wparam, lparam);
}

void DeviceLink::Shutdown()
{
    // Makes a second call harmless, such as the destructor's after an explicit Shutdown.
    if (!started_)
        return;
    started_ = false;
    // The apply thread may be sending through the libraries: it ends before they close.
    apply_thread_.reset();
    ports_.receiver_driver.Close_FeatureDevice();
    ports_.receiver_driver.Close_DevMonitor();
    ports_.wired_driver.Close_FeatureDevice();
    ports_.wired_driver.Close_DevMonitor();
    // Unloading comes last because an unloaded driver ignores calls: a close made after it would
    // never reach the library.
    ports_.wired_driver.Unload();
    ports_.receiver_driver.Unload();
}

void DeviceLink::StartWatchdog()
{
    ports_.view.StartWindowTimer(TIMER_WIRELESS_WATCHDOG, kWirelessWatchdogMs);
}

void DeviceLink::ShowSleepNotice(bool shown)
{
    ports_.view.ShowSleepNotice(shown);
    battery_.SetLastKnown(shown);
}

void DeviceLink::PostDeviceState()
{
    ports_.view.PostToMainWindow(MSG_DEVICE_STATE, 0, 0);
}

// A handover between transports, or a short gap such as the one between pulling the cable and
// the receiver hearing the mouse, loses the mouse nothing: only what it did not take goes out.
// After a silence or with nothing attached at all it gets everything again.
void DeviceLink::FollowTransport()
{
    const Transport now = TransportInUse(state_);
    // Noted even when the transport has not changed, so a spell with nothing attached is
    // remembered until the mouse is next reached.
    if (state_.any_connected == 0)
        may_have_forgotten_ = true;
    if (now == transport_)
        return;
    // Stored before the callback, so that a call back into this method from there sees no change
    // and does not report twice.
    transport_ = now;
    // Returns before the exchange below, so may_have_forgotten_ survives the gap and is used up
    // only when a transport is there again.
    if (now == Transport::None)
        return;
    const bool may_have_forgotten = std::exchange(may_have_forgotten_, false);
    if (ports_.mouse_reachable)
        ports_.mouse_reachable(may_have_forgotten);
}

} // namespace velmorant
