#pragma once

#include "device/device_link.h"
#include "device/fake_ble_link.h"
#include "device/feature_driver.h"
#include "platform/fake_clock.h"
#include "tests/device/link_fake_view.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmorant::testing {

// Everything the fake driver libraries were asked, in order, as "wired Open_FeatureDevice".
class DriverCallLog {
public:
    void Add(std::string call)
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    std::vector<std::string> Take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

inline DriverCallLog driver_calls;

// The exports of one fake driver library; exports are plain C functions, so their state is
// static, one set per library.
template <int kLibrary>
struct FakeDriverLibrary {
    static inline int open_result = 0;
    static inline const VelmorantWindow* window = nullptr;

    static void Log(const std::string& call)
    {
        driver_calls.Add((kLibrary == 0 ? "wired " : "receiver ") + call);
    }
    static int Set_VIDPID(int vid, int pid)
    {
        char text[40];
        std::snprintf(text, sizeof text, "Set_VIDPID %04X %04X", vid, pid);
        Log(text);
        return 1;
    }
    static int Open_DevMonitor(const VelmorantWindow* target, std::uint32_t data_message,
                               std::uint32_t change_message)
    {
        window = target;
        char text[40];
        std::snprintf(text, sizeof text, "Open_DevMonitor %X %X", data_message, change_message);
        Log(text);
        return 1;
    }
    static int Open_FeatureDevice()
    {
        Log("Open_FeatureDevice");
        return open_result;
    }
    static int SetFeature(const std::uint8_t*, int) { return 1; }
    static int GetFeature(std::uint8_t*, int) { return 0; }
    static int Close_FeatureDevice()
    {
        Log("Close_FeatureDevice");
        return 1;
    }
    static int Close_DevMonitor()
    {
        Log("Close_DevMonitor");
        return 1;
    }
    static FeatureDriverExports Exports()
    {
        return {Set_VIDPID, Open_DevMonitor, Open_FeatureDevice, SetFeature,
                GetFeature, Close_FeatureDevice, Close_DevMonitor};
    }
};

using FakeWiredLibrary = FakeDriverLibrary<0>;
using FakeReceiverLibrary = FakeDriverLibrary<1>;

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
            .clock = clock,
            .exe_folder = "/opt/velmorant",
            .apply = [] { driver_calls.Add("apply"); },
            .ble_mouse_present = [present = devices.ble_present] { return present; },
            .load_driver = [this](CFeatureDriver&, const std::filesystem::path& library) {
                loaded_libraries.push_back(library);
            },
        });
        link->DetectAtStart();
        return *link;
    }

    const ConnectionState& state() const { return link->state(); }
};

} // namespace velmorant::testing
