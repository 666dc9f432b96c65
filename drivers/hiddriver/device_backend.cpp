/*
 * Routes the monitor and the feature device to the virtual mouse or the real hardware, asking the
 * environment afresh on each call, so both take the same route only while the variable stays
 * unchanged.
 */
#include "drivers/hiddriver/device_backend.h"

#include "drivers/hiddriver/hidraw_device.h"
#include "drivers/hiddriver/udev_monitor.h"
#include "drivers/hiddriver/virtual_mouse_client.h"

#include <cstdlib>

namespace velmorant {
namespace {

const char* VirtualMouseSocket()
{
    const char* path = std::getenv("VELMORANT_VIRTUAL_MOUSE");
    // A variable set to an empty string counts as unset.
    return path != nullptr && *path != '\0' ? path : nullptr;
}

} // namespace

std::unique_ptr<DeviceMonitor> OpenDeviceMonitor(DeviceIdentity identity, MessageTarget& target)
{
    if (const char* path = VirtualMouseSocket())
        return OpenVirtualMouseMonitor(path, identity, target);
    return OpenUdevMonitor(identity, target);
}

std::unique_ptr<FeatureDevice> OpenFeatureDevice(DeviceIdentity identity, MessageTarget& target)
{
    if (const char* path = VirtualMouseSocket())
        return OpenVirtualMouseDevice(path, identity, target);
    return OpenHidrawDevice(identity, target);
}

} // namespace velmorant
