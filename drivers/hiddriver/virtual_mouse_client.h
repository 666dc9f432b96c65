#pragma once

#include "drivers/hiddriver/device_backend.h"

#include <string>

namespace velmorant {

// The virtual mouse's socket in place of udev and hidraw; nullptr when it does not answer.
std::unique_ptr<DeviceMonitor> OpenVirtualMouseMonitor(const std::string& socket_path,
                                                       DeviceIdentity identity,
                                                       MessageTarget& target);
std::unique_ptr<FeatureDevice> OpenVirtualMouseDevice(const std::string& socket_path,
                                                      DeviceIdentity identity,
                                                      MessageTarget& target);

} // namespace velmorant
