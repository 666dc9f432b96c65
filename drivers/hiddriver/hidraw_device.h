#pragma once

#include "drivers/hiddriver/device_backend.h"

namespace velmorant {

// The device's vendor-defined interface through hidapi's hidraw backend; nullptr when absent.
std::unique_ptr<FeatureDevice> OpenHidrawDevice(DeviceIdentity identity, MessageTarget& target);

} // namespace velmorant
