#pragma once

#include "drivers/hiddriver/device_backend.h"

namespace velmorant {

// Arrival and removal of the device's hidraw nodes through libudev; nullptr when udev is missing.
std::unique_ptr<DeviceMonitor> OpenUdevMonitor(DeviceIdentity identity, MessageTarget& target);

} // namespace velmorant
