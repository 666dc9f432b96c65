#pragma once

#include "device/ble_link.h"
#include "platform/gatt_system.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velmorant {

// The Bluetooth LE link over the system's GATT client. It keeps nothing open: every connect and
// every write looks the mouse's interfaces up again. SetDeviceIds, Connect and Disconnect run on
// the UI thread, Write on the apply thread.
class CBleLink final : public BleLink {
public:
    using Output = std::function<void(std::string_view line)>;

    static constexpr std::size_t kAddressTableSize = 100;
    static constexpr std::uint32_t kWriteCharacteristic = 0xFEE3;
    static constexpr std::uint32_t kNotifyCharacteristic = 0xFEE4;

    // on_value_changed gets the notifications, on a thread of the system's; output takes the
    // diagnostics and must be safe to call from any thread.
    CBleLink(GattSystem& gatt, GattValueHandler on_value_changed, Output output = {});
    ~CBleLink() override;
    CBleLink(const CBleLink&) = delete;
    CBleLink& operator=(const CBleLink&) = delete;

    void SetDeviceIds(std::u16string device_id, std::u16string product_id) override;
    void ScanBluetoothDevices();
    void Connect() override;
    // Delivered when the mouse confirmed a write to a writable 0xFEE3 characteristic.
    Delivery Write(const std::uint8_t* report, int length) override;
    void Disconnect() override;

private:
    // What Write works from, copied under the lock so that the UI thread may change the link
    // while a write is under way and never waits for one.
    struct Target {
        std::u16string device_id;
        std::u16string product_id;
        std::vector<std::u16string> addresses;
    };

    Target CurrentTarget() const;
    std::vector<GattInterface> MatchingInterfaces(const Target& target) const;
    void DropRegistrations();
    void Print(std::string_view line) const;

    GattSystem& gatt_;
    GattValueHandler on_value_changed_;
    Output output_;
    mutable std::mutex mutex_;
    Target target_;
    // UI thread only.
    std::vector<GattRegistration> registrations_;
};

} // namespace velmorant
