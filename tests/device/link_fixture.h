#pragma once

#include "abi/messages.h"
#include "device/device_link.h"
#include "device/feature_driver.h"
#include "tests/device/fake_ble_link.h"
#include "tests/device/fake_driver_library.h"
#include "tests/device/link_fake_view.h"
#include "tests/support/fake_clock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmorant::testing {

// An arrival as the main window passes it on: the change, then its settle timer firing.
inline void SettledArrival(DeviceLink& link, bool wired)
{
    if (wired) {
        link.OnWiredChange(true);
        link.OnSettleTimer(TIMER_WIRED_SETTLE);
    } else {
        link.OnReceiverChange(true);
        link.OnSettleTimer(TIMER_RECEIVER_SETTLE);
    }
}

// What is there when the link starts: a library that is missing leaves an unavailable driver.
struct Devices {
    bool wired_library = true;
    bool receiver_library = true;
    bool cable_open = false;
    bool receiver_open = false;
    bool ble_present = false;
};

// A DeviceLink over fakes. The link starts with Start(); the test then drives it directly.
class LinkFixture {
public:
    FakeDeviceView view;
    FakeBleLink ble;
    FakeClock clock;
    VelmorantWindow main_window{nullptr, nullptr};
    std::vector<std::filesystem::path> loaded_libraries;
    std::unique_ptr<CFeatureDriver> wired_driver;
    std::unique_ptr<CFeatureDriver> receiver_driver;
    std::optional<DeviceLink> link;
    // What the link says each time the mouse can take reports again: may_have_forgotten.
    std::vector<bool> reachable;
    std::function<void(bool may_have_forgotten)> on_reachable;

    ~LinkFixture() { link.reset(); }

    DeviceLink& Start(const Devices& devices)
    {
        driver_calls.Take();
        FakeWiredLibrary::open_result = devices.cable_open;
        FakeReceiverLibrary::open_result = devices.receiver_open;
        wired_driver = devices.wired_library
                           ? std::make_unique<CFeatureDriver>(FakeWiredLibrary::Exports())
                           : std::make_unique<CFeatureDriver>();
        receiver_driver = devices.receiver_library
                              ? std::make_unique<CFeatureDriver>(FakeReceiverLibrary::Exports())
                              : std::make_unique<CFeatureDriver>();
        link.emplace(DeviceLinkPorts{
            .view = view,
            .main_window = main_window,
            .wired_driver = *wired_driver,
            .receiver_driver = *receiver_driver,
            .ble_link = ble,
            .exe_folder = "/opt/velmorant",
            .apply = [] { driver_calls.Add("apply"); },
            .mouse_reachable =
                [this](bool may_have_forgotten) {
                    reachable.push_back(may_have_forgotten);
                    if (on_reachable)
                        on_reachable(may_have_forgotten);
                },
            .ble_mouse_present = [present = devices.ble_present] { return present; },
            .load_driver =
                [this](CFeatureDriver&, const std::filesystem::path& library) {
                    loaded_libraries.push_back(library);
                },
        });
        link->DetectAtStart();
        return *link;
    }

    const ConnectionState& state() const { return link->state(); }
};

} // namespace velmorant::testing
