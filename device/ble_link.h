#pragma once

#include <cstdint>
#include <string>

namespace velmorant {

// The Bluetooth LE connection to the mouse (CBleLink) as the sender and the connection state
// use it. The GATT backend behind it is chosen in one place; tests use a fake.
class BleLink {
public:
    virtual ~BleLink() = default;

    // "VID&02045E" and "PID&0043" when switched on; both empty when switched off.
    virtual void SetDeviceIds(std::u16string device_id, std::u16string product_id) = 0;
    // Finds the mouse's GATT interfaces and subscribes to their notifications; no result.
    virtual void Connect() = 0;
    // 1 when a writable characteristic took the value, else 0 (always 0 without ids).
    virtual int Write(const std::uint8_t* report, int length) = 0;
    // Empties both ids and drops the notification registration.
    virtual void Disconnect() = 0;
};

} // namespace velmorant
