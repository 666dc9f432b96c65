/*
 * Sends one profile file to the mouse over the first connection found: cable, then 2.4 GHz
 * receiver, then Bluetooth LE. RunApply reads the file before it touches a device, opens both
 * drivers with a window that leads back to StatusLoop, and chooses the connection from what they
 * report. The apply then runs on the calling thread, while the loop's thread writes
 * acknowledgements and the mouse's presence into the ConnectionState that both threads share. The
 * drivers are closed and unloaded before the loop that takes their messages goes away.
 */
#include "tools/velmorantctl/commands.h"

#include "abi/messages.h"
#include "device/ble_device_ids.h"
#include "device/connection_state.h"
#include "device/device_link.h"
#include "device/feature_driver.h"
#include "device/gatt_ble_link.h"
#include "device/report_sender.h"
#include "platform/clock.h"
#include "platform/executable_folder.h"
#include "platform/thread_queue.h"
#include "profile/profile_file.h"
#include "protocol/apply_sequence.h"
#include "protocol/profile_session.h"
#include "protocol/status_word.h"
#include "tools/velmorantctl/command_bluez.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace velmorant::ctl {

namespace {

// The 2.4 GHz mouse reports its battery within this time of the receiver opening when it is
// awake; the program itself gives it 6 s, a command line should not wait that long.
constexpr std::chrono::seconds kHeardFromWithin{3};

// Takes the driver libraries' messages on a thread of its own, as the main window would, and
// keeps the two things the apply depends on: the acknowledgement and whether the 2.4 GHz
// mouse has been heard from.
class StatusLoop {
public:
    // Keeps a reference to the state, which has to outlive the loop.
    explicit StatusLoop(ConnectionState& state) : state_(state), thread_([this] { Run(); }) {}

    ~StatusLoop()
    {
        // The quit message makes GetMessage return false, so Run leaves its loop; without it the
        // join would never return.
        queue_.PostThreadMessage(WM_QUIT);
        thread_.join();
    }

    const VelmorantWindow& window() const { return window_; }

    // False when the time runs out. The condition is checked before sleeping, so a battery report
    // that came in before this call counts at once.
    bool WaitForWirelessMouse(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        return heard_.wait_for(lock, timeout, [this] { return state_.wireless_online == 1; });
    }

private:
    // The window's callback: context is the StatusLoop stored in window_. It only queues the
    // message, so the handling stays on the loop's thread whichever thread posts.
    static void Post(void* context, std::uint32_t message, std::uintptr_t wparam,
                     std::intptr_t lparam)
    {
        static_cast<StatusLoop*>(context)->queue_.PostThreadMessage(message, wparam, lparam);
    }

    void Run()
    {
        ThreadMessage message;
        while (queue_.GetMessage(message)) {
            if (message.message != MSG_WIRED_DATA && message.message != MSG_RECEIVER_DATA)
                continue;
            // The upper 16 bits are the status code and the lower 16 its value: 0x00120034 splits
            // into code 0x0012 and value 0x0034.
            const std::uint32_t packed = PackDataMessage(message.wparam, message.lparam);
            const auto code = static_cast<std::uint16_t>(packed >> 16);
            const auto value = static_cast<std::uint16_t>(packed & 0xFFFF);
            // Only the low byte decides: 0x0100 counts as acknowledged, 0x0001 does not.
            if (code == kStatusAcknowledge)
                state_.write_acknowledged = (value & 0xFF) == 0 ? 1 : 0;
            // A mouse on the cable does not count as a 2.4 GHz mouse.
            if (code == kStatusBattery && state_.wired_state != kAttached) {
                // Set under the mutex, so that the waiting thread cannot check the flag, miss this
                // notification and then sleep through its whole timeout.
                std::lock_guard lock(mutex_);
                state_.wireless_online = 1;
                heard_.notify_all();
            }
        }
    }

    ConnectionState& state_;
    ThreadMessageQueue queue_;
    std::mutex mutex_;
    std::condition_variable heard_;
    // Carries a pointer to this object, so nothing may post through it once the loop is destroyed.
    const VelmorantWindow window_{Post, this};
    // Has to stay the last member: Run uses the queue, the mutex and the condition as soon as the
    // thread starts, and members are built in the order they are declared.
    std::thread thread_;
};

bool LoadAndOpen(CFeatureDriver& driver, const std::filesystem::path& library, int product_id,
                 const VelmorantWindow& window, std::uint32_t data_message,
                 std::uint32_t change_message)
{
    // A library that did not load is not opened.
    return driver.Load(library) &&
           OpenDriver(driver, product_id, window, data_message, change_message);
}

void CloseDriver(CFeatureDriver& driver)
{
    driver.Close_FeatureDevice();
    driver.Close_DevMonitor();
}

} // namespace

int RunApply(Arguments args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "velmorantctl: apply takes one profile file (see --help)\n";
        return kExitUsage;
    }
    const std::filesystem::path file(args[0]);
    std::string error;
    auto profile = ReadProfileFile(file, error);
    if (!profile) {
        err << "velmorantctl: " << error << "\n";
        return kExitBadFile;
    }

    // The state comes before the loop because locals are destroyed in reverse: the loop joins its
    // thread first, and the state it writes to goes after that.
    ConnectionState state;
    StatusLoop loop(state);
    const std::filesystem::path folder = ExecutableFolder();
    CFeatureDriver wired;
    CFeatureDriver receiver;
    // With no folder to look in, neither library is tried.
    if (!folder.empty()) {
        if (LoadAndOpen(wired, folder / kWiredLibrary, kWiredProductId, loop.window(),
                        MSG_WIRED_DATA, MSG_WIRED_CHANGE))
            state.wired_state = kAttached;
        if (LoadAndOpen(receiver, folder / kReceiverLibrary, kReceiverProductId, loop.window(),
                        MSG_RECEIVER_DATA, MSG_RECEIVER_CHANGE))
            state.receiver_state = kAttached;
    }
    // The order of the tests is the order of preference, and each later test runs only when the
    // earlier ones failed. The wait of up to 3 s is therefore spent only without a cable and with
    // the receiver attached, which alone does not show that the mouse is awake.
    const bool by_cable = state.wired_state == kAttached;
    const bool by_receiver = !by_cable && state.receiver_state == kAttached &&
                             loop.WaitForWirelessMouse(kHeardFromWithin);
    CommandBluez bluez;
    CBleLink ble(bluez.gatt(), [](std::span<const std::uint8_t>) {});
    const bool by_ble = !by_cable && !by_receiver && bluez.MousePresent();
    if (by_ble) {
        state.ble_connected = 1;
        ble.SetDeviceIds(std::u16string(kBleDeviceId), std::u16string(kBleProductId));
        ble.ScanBluetoothDevices();
    }

    int result = kExitNoMouse;
    if (!by_cable && !by_receiver && !by_ble) {
        err << "velmorantctl: no mouse connected"
            << (state.receiver_state == kAttached
                    ? " (the receiver is attached, the mouse did not answer)"
                    : "")
            << "\n";
    } else {
        // The sequence reads this flag through its awaiting_device callback, so it is cleared
        // before the sequence starts.
        state.awaiting_device = 0;
        // The profile file is the user's own: the apply leaves it as it is.
        ProfileSession session([](const StoreImage&) { return true; });
        ProfileList profiles;
        // The profile now belongs to the list and the local pointer is null; the messages below
        // name the file by its path instead.
        profiles.push_back(std::move(profile));
        session.Load(std::move(profiles), std::vector<std::uint8_t>(kProfileHeadSize, 0));

        SystemClock clock;
        ReportSender sender(state, wired, receiver, ble, clock);
        // There is no window here, so the ring and watchdog callbacks do nothing; the time limit
        // on the whole command comes from the deadline set in main.
        ApplySequence sequence(
            session,
            {.awaiting_device = [&state] { return state.awaiting_device == 1; },
             .send_report = [&sender](const std::uint8_t* report,
                                      int length) { return sender.SendReport(report, length); },
             .stop_watchdog = [] {},
             .start_watchdog = [] {},
             .show_apply_ring = [] { return false; },
             .hide_apply_ring = [] {}});
        const ApplyOutcome outcome = sequence.Apply();
        // Reports that Bluetooth LE does not carry are counted apart from lost ones: of 40 reports
        // with 35 delivered and 3 not carried, 2 are named below as not delivered.
        out << "applied " << file.string() << " by "
            << (by_cable      ? "cable"
                : by_receiver ? "receiver"
                              : "bluetooth")
            << ": " << outcome.reports << " reports, " << outcome.delivered << " delivered"
            << (outcome.not_carried != 0
                    ? ", " + std::to_string(outcome.not_carried) + " not for Bluetooth LE"
                    : "")
            << "\n";
        // A mouse that stopped taking reports is as good as gone: scripts must not take the
        // apply for done.
        if (!outcome.all_delivered())
            err << "velmorantctl: " << outcome.reports - outcome.delivered - outcome.not_carried
                << " reports were not delivered\n";
        result = outcome.all_delivered() ? kExitOk : kExitNoMouse;
    }

    // Reached with and without a mouse, and also for a driver that was never opened. Both drivers
    // are closed before either library is unloaded.
    CloseDriver(receiver);
    CloseDriver(wired);
    wired.Unload();
    receiver.Unload();
    return result;
}

} // namespace velmorant::ctl
