#include "abi/hiddriver_exports.h"

#include "drivers/hiddriver/device_backend.h"

#include <memory>
#include <mutex>
#include <type_traits>

namespace {

using velmorant::DeviceIdentity;
using velmorant::DeviceMonitor;
using velmorant::FeatureDevice;
using velmorant::MessageTarget;

// The library serves one device, so its state is the library's own. Destroyed at unload, which
// stops the threads even if the program forgot to close. The device is shared so that a write
// runs without the lock: closing or reopening on the UI thread never waits for a write on the
// apply thread, and the device goes when the last write on it has returned.
struct HidDriver {
    std::mutex mutex;
    // Writes and reads of feature reports still go one at a time.
    std::mutex transfer_mutex;
    DeviceIdentity identity;
    MessageTarget target;
    std::unique_ptr<DeviceMonitor> monitor;
    std::shared_ptr<FeatureDevice> device;
};

std::shared_ptr<FeatureDevice> CurrentDevice(HidDriver& driver)
{
    std::lock_guard lock(driver.mutex);
    return driver.device;
}

HidDriver& Driver()
{
    static HidDriver driver;
    return driver;
}

} // namespace

#define VELMORANT_EXPORT extern "C" __attribute__((visibility("default")))

VELMORANT_EXPORT int Set_VIDPID(int vid, int pid)
{
    HidDriver& driver = Driver();
    std::lock_guard lock(driver.mutex);
    driver.identity = {static_cast<std::uint16_t>(vid), static_cast<std::uint16_t>(pid)};
    return 1;
}

VELMORANT_EXPORT int Open_DevMonitor(const VelmorantWindow* window, uint32_t data_message,
                                     uint32_t change_message)
{
    HidDriver& driver = Driver();
    std::lock_guard lock(driver.mutex);
    driver.monitor.reset();
    if (window == nullptr || !driver.identity.chosen())
        return 0;
    driver.target.Set(*window, data_message, change_message);
    driver.monitor = velmorant::OpenDeviceMonitor(driver.identity, driver.target);
    return driver.monitor != nullptr ? 1 : 0;
}

VELMORANT_EXPORT int Open_FeatureDevice(void)
{
    HidDriver& driver = Driver();
    std::lock_guard lock(driver.mutex);
    driver.device.reset();
    // Enumerating without a vendor would pick any device's vendor-defined interface.
    if (!driver.identity.chosen())
        return 0;
    driver.device = velmorant::OpenFeatureDevice(driver.identity, driver.target);
    return driver.device != nullptr ? 1 : 0;
}

VELMORANT_EXPORT int SetFeature(const uint8_t* buffer, int length)
{
    HidDriver& driver = Driver();
    std::lock_guard transfer(driver.transfer_mutex);
    const std::shared_ptr<FeatureDevice> device = CurrentDevice(driver);
    if (device == nullptr || buffer == nullptr || length <= 0)
        return 0;
    return device->SetFeature({buffer, static_cast<std::size_t>(length)}) ? 1 : 0;
}

VELMORANT_EXPORT int GetFeature(uint8_t* buffer, int length)
{
    HidDriver& driver = Driver();
    std::lock_guard transfer(driver.transfer_mutex);
    const std::shared_ptr<FeatureDevice> device = CurrentDevice(driver);
    if (device == nullptr || buffer == nullptr || length <= 0)
        return 0;
    return device->GetFeature({buffer, static_cast<std::size_t>(length)});
}

VELMORANT_EXPORT int Close_FeatureDevice(void)
{
    HidDriver& driver = Driver();
    std::lock_guard lock(driver.mutex);
    driver.device.reset();
    return 1;
}

VELMORANT_EXPORT int Close_DevMonitor(void)
{
    HidDriver& driver = Driver();
    std::lock_guard lock(driver.mutex);
    driver.monitor.reset();
    driver.target.Clear();
    return 1;
}

static_assert(std::is_same_v<decltype(&Set_VIDPID), Set_VIDPID_Fn>);
static_assert(std::is_same_v<decltype(&Open_DevMonitor), Open_DevMonitor_Fn>);
static_assert(std::is_same_v<decltype(&Open_FeatureDevice), Open_FeatureDevice_Fn>);
static_assert(std::is_same_v<decltype(&SetFeature), SetFeature_Fn>);
static_assert(std::is_same_v<decltype(&GetFeature), GetFeature_Fn>);
static_assert(std::is_same_v<decltype(&Close_FeatureDevice), Close_FeatureDevice_Fn>);
static_assert(std::is_same_v<decltype(&Close_DevMonitor), Close_DevMonitor_Fn>);
