#pragma once

#include "protocol/delivery.h"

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
    // Delivered only when the mouse confirmed the write (a write with response); a write that
    // failed or that the stack merely queued is NotDelivered, and so is every write without ids.
    virtual Delivery Write(const std::uint8_t* report, int length) = 0;
    // Empties both ids and drops the notification registration.
    virtual void Disconnect() = 0;
};

} // namespace velmorant
