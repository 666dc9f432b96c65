#pragma once

#include "abi/window_handle.h"
#include "device/apply_thread.h"
#include "device/battery_display.h"
#include "device/ble_link.h"
#include "device/ble_presence.h"
#include "device/connection_state.h"
#include "device/device_view.h"
#include "device/feature_driver.h"
#include "platform/shared_library.h"
#include "protocol/usb_ids.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velmorant {

// Loads a driver library into a driver; tests replace it to keep their fake exports.
using DriverLoader =
    std::function<void(CFeatureDriver& driver, const std::filesystem::path& library)>;

void LoadDriverLibrary(CFeatureDriver& driver, const std::filesystem::path& library);

inline const std::string kWiredLibrary = SharedLibraryFileName("hiddriver_2");
inline const std::string kReceiverLibrary = SharedLibraryFileName("hiddriver_1");

// Tells a loaded driver its device and the window to post to, then opens the device: true when
// it opened.
bool OpenDriver(CFeatureDriver& driver, int product_id, const VelmorantWindow& window,
                std::uint32_t data_message, std::uint32_t change_message);

// The way reports go to the mouse now, in the sender's order of preference.
enum class Transport { None, Cable, Receiver, Ble };

struct DeviceLinkPorts {
    DeviceView& view;
    // The libraries post their messages to it, from threads of their own.
    const VelmorantWindow& main_window;
    CFeatureDriver& wired_driver;
    CFeatureDriver& receiver_driver;
    BleLink& ble_link;
    std::filesystem::path exe_folder;
    // Run on the apply thread for each apply request while a connection is up.
    std::function<void()> apply;
    // Run on the UI thread whenever the mouse can take reports again or by another transport,
    // so that what it has not taken goes out. may_have_forgotten: the mouse was out of reach
    // long enough to have slept or lost power, so what it kept is unknown.
    std::function<void(bool may_have_forgotten)> mouse_reachable;
    BlePresenceTest ble_mouse_present = BleMousePresentByHid;
    DriverLoader load_driver = LoadDriverLibrary;
};

// The connection state of the cable, the 2.4 GHz receiver and Bluetooth LE, the indicators and
// tabs that follow it, and the apply thread. Everything but state() reads runs on the UI thread.
class DeviceLink {
public:
    explicit DeviceLink(DeviceLinkPorts ports);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    void DetectAtStart();
    void OnReceiverChange(bool arrived);
    void OnWiredChange(bool arrived);
    // TIMER_WIRED_SETTLE or TIMER_RECEIVER_SETTLE: the device that arrived is opened now.
    void OnSettleTimer(std::uint32_t timer_id);
    void SetBleState(bool on);
    // Device-interface notifications of the system, by interface name.
    void OnDeviceInterfaceArrival(std::string_view interface_name);
    void OnDeviceInterfaceRemoval(std::string_view interface_name);
    // The 2.4 GHz presence watchdog: every battery status over cable or receiver restarts it.
    void NoteBatteryStatus();
    void OnWatchdogTimer();
    void RefreshModeTabs();
    // One step of the charge animation (the main window's timer).
    void OnChargeTimer();
    // Forwards an apply request of the main window to the apply thread.
    void RequestApply(std::uintptr_t wparam, std::intptr_t lparam);
    // The apply thread has handled every request forwarded so far.
    bool ApplyIdle() const { return !apply_thread_ || apply_thread_->Idle(); }
    // Ends the apply thread, then closes and unloads the driver libraries. Also run on
    // destruction.
    void Shutdown();

    // DetectAtStart has run and Shutdown has not.
    bool started() const { return started_; }
    Transport transport() const { return transport_; }
    ConnectionState& state() { return state_; }
    const ConnectionState& state() const { return state_; }
    BatteryDisplay& battery() { return battery_; }

private:
    void StartWatchdog();
    // The notice that the mouse sleeps or is out of reach; the battery then shows its last level.
    void ShowSleepNotice(bool shown);
    void PostDeviceState();
    void FollowTransport();

    DeviceLinkPorts ports_;
    ConnectionState state_;
    std::unique_ptr<ApplyThread> apply_thread_;
    void ReceiverArrived();
    void WiredArrived();

    Transport transport_ = Transport::None;
    // An arrival waits out its settle time on a timer, never on the UI thread; a removal
    // within it cancels it, so that nothing is opened.
    bool wired_settling_ = false;
    bool receiver_settling_ = false;
    // Nothing is known of what the mouse holds until it has been sent everything once.
    bool may_have_forgotten_ = true;
    BatteryDisplay battery_{ports_.view};
    bool started_ = false;
};

} // namespace velmorant
