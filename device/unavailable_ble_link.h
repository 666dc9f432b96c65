#pragma once

#include "device/ble_link.h"

namespace velmorant {

// For programs without a GATT backend: nothing is ever written over Bluetooth LE.
class UnavailableBleLink final : public BleLink {
public:
    void SetDeviceIds(std::u16string, std::u16string) override {}
    void Connect() override {}
    Delivery Write(const std::uint8_t*, int) override { return Delivery::NotDelivered; }
    void Disconnect() override {}
};

} // namespace velmorant
