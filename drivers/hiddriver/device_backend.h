#pragma once

#include "drivers/hiddriver/message_target.h"

#include <cstdint>
#include <memory>
#include <span>

namespace velmorant {

struct DeviceIdentity {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;

    bool chosen() const { return vendor != 0; }
};

// Watches the device arrive and leave and posts the change message; stops when destroyed.
class DeviceMonitor {
public:
    virtual ~DeviceMonitor() = default;
};

// The open device: feature reports out, status reports posted as data messages by a reader
// thread of its own until it is destroyed.
class FeatureDevice {
public:
    virtual ~FeatureDevice() = default;
    virtual bool SetFeature(std::span<const std::uint8_t> report) = 0;
    // The number of bytes read, report id included, or 0.
    virtual int GetFeature(std::span<std::uint8_t> report) = 0;
};

// Hidraw and udev, or the virtual mouse when VELMORANT_VIRTUAL_MOUSE names its socket.
std::unique_ptr<DeviceMonitor> OpenDeviceMonitor(DeviceIdentity identity, MessageTarget& target);
std::unique_ptr<FeatureDevice> OpenFeatureDevice(DeviceIdentity identity, MessageTarget& target);

} // namespace velmorant
