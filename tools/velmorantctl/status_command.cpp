#include "tools/velmorantctl/commands.h"

#include "abi/messages.h"
#include "device/device_link.h"
#include "device/gatt_ble_link.h"
#include "device/status_handler.h"
#include "device/status_router.h"
#include "platform/executable_folder.h"
#include "platform/thread_queue.h"
#include "protocol/profile_session.h"
#include "protocol/status_word.h"
#include "tools/velmorantctl/command_bluez.h"
#include "tools/velmorantctl/command_deadline.h"
#include "tools/velmorantctl/status_view.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <stop_token>
#include <thread>
#include <utility>

namespace velmorant::ctl {

namespace {

// Long enough for the 2.4 GHz mouse to report its battery at least once.
constexpr std::chrono::seconds kListenTime{3};

void PostToQueue(void* queue, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    static_cast<ThreadMessageQueue*>(queue)->PostThreadMessage(message, wparam, lparam);
}

const char* TransportText(std::int32_t state)
{
    switch (state) {
    case kAttached:
        return "attached";
    case kDetached:
        return "detached";
    default:
        return "absent";
    }
}

bool IsDataMessage(std::uint32_t message)
{
    return message == MSG_WIRED_DATA || message == MSG_RECEIVER_DATA;
}

} // namespace

int RunStatus(Arguments args, std::ostream& out, std::ostream& err)
{
    if (!args.empty()) {
        err << "velmorantctl: 'status' takes no arguments\n";
        return kExitUsage;
    }

    ThreadMessageQueue main_window_queue;
    const VelmorantWindow main_window{PostToQueue, &main_window_queue};
    StatusView view(main_window_queue);
    CFeatureDriver wired_driver;
    CFeatureDriver receiver_driver;
    CommandBluez bluez;
    // Set once the router exists, before the link connects.
    StatusRouter* ble_router = nullptr;
    CBleLink ble_link(bluez.gatt(), [&ble_router](std::span<const std::uint8_t> value) {
        ble_router->OnBleValueChanged(value);
    });
    // No profile is loaded, so nothing the mouse reports is recorded or saved.
    ProfileSession session(SaveStoreFunction([](const StoreImage&) { return true; }));

    DeviceLink link(DeviceLinkPorts{
        .view = view,
        .main_window = main_window,
        .wired_driver = wired_driver,
        .receiver_driver = receiver_driver,
        .ble_link = ble_link,
        .exe_folder = ExecutableFolder(),
        .apply = [] {},
        .ble_mouse_present = [&bluez] { return bluez.MousePresent(); },
    });
    StatusHandler handler(link, view, session);
    StatusRouter router(link, handler, view);
    ble_router = &router;
    link.DetectAtStart();
    if (link.state().ble_connected)
        link.SetBleState(true);

    std::optional<std::uint16_t> battery;
    const bool libraries = wired_driver.available() || receiver_driver.available();
    if (libraries || link.state().ble_connected) {
        std::jthread listening([&main_window_queue](std::stop_token stop) {
            if (WaitUnlessStopped(kListenTime, std::move(stop)))
                main_window_queue.PostThreadMessage(WM_QUIT);
        });
        ThreadMessage message;
        while (!battery && main_window_queue.GetMessage(message)) {
            if ((IsDataMessage(message.message) || message.message == MSG_BLE_STATUS) &&
                (message.wparam & 0xFFFF) == kStatusBattery)
                battery = static_cast<std::uint16_t>(message.lparam & 0xFFFF);
            router.HandleMessage(message.message, message.wparam, message.lparam);
        }
    }
    if (!libraries) {
        // Without a library nothing can arrive or report by cable or receiver.
        err << "velmorantctl: no driver library (" << kWiredLibrary << ", " << kReceiverLibrary
            << ") beside the executable\n";
    }

    // No notification may reach the router once it is gone.
    ble_link.Disconnect();

    const ConnectionState& state = link.state();
    out << "cable: " << TransportText(state.wired_state) << "\n";
    out << "receiver: " << TransportText(state.receiver_state) << "\n";
    out << "mouse: " << (state.wireless_online ? "online" : "offline") << "\n";
    out << "bluetooth: " << (state.ble_connected ? "present" : "absent") << "\n";
    if (battery && BatteryLevel(*battery) <= 100)
        out << "battery: " << BatteryLevel(*battery) << "%\n";
    else
        out << "battery: unknown\n";
    // Only the mouse's battery status tells the charge: the display takes a cable's arrival for
    // charging, which a mouse that said nothing has not confirmed.
    if (!battery)
        out << "charge: unknown\n";
    else if (view.charge() == ChargeState::Charging)
        out << "charge: charging\n";
    else
        out << "charge: " << (BatteryChargeState(*battery) == kChargeFull ? "full" : "not charging")
            << "\n";
    // A mouse that said nothing in the listening time is no mouse to a script.
    if (state.any_connected && !battery)
        err << "velmorantctl: the mouse reported nothing within " << kListenTime.count() << " s\n";
    return state.any_connected && battery ? kExitOk : kExitNoMouse;
}

} // namespace velmorant::ctl
