#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velmorant {

// A characteristic as the system lists it.
struct GattCharacteristic {
    // The system's own name for it, handed back to Write and Subscribe.
    std::string handle;
    // The first 32 bits of the UUID read as a number: 0xFEE3 both for the 16-bit UUID and for
    // its 128-bit form on the Bluetooth base UUID.
    std::uint32_t uuid_head = 0;
    bool writable = false; // takes a write with response
    bool notifiable = false;
};

struct GattService {
    std::string handle;
    std::vector<GattCharacteristic> characteristics;
};

// A GATT device interface: its path names the device's ids ("VID&02045E", "PID&0043") and
// its address the way the system spells them.
struct GattInterface {
    std::u16string path;
    std::string handle;
};

using GattValueHandler = std::function<void(std::span<const std::uint8_t> value)>;
// 0 stands for no registration.
using GattRegistration = std::uint64_t;

// The operating system's Bluetooth LE GATT client, as CBleLink uses it. Every call may block
// on the system and is safe from any thread.
class GattSystem {
public:
    virtual ~GattSystem() = default;

    // The addresses of the Bluetooth devices connected now.
    virtual std::vector<std::u16string> ConnectedDeviceAddresses() = 0;
    // The GATT device interfaces present now, of every device.
    virtual std::vector<GattInterface> Interfaces() = 0;
    // The services of an interface with their characteristics, in the order of their handles.
    virtual std::vector<GattService> Services(const GattInterface& interface) = 0;
    // True only when the device confirmed the write.
    virtual bool Write(const GattCharacteristic& characteristic,
                       std::span<const std::uint8_t> value) = 0;
    // Switches notifications on; the handler then gets every new value, on a thread of the
    // system's. 0 when that failed.
    virtual GattRegistration Subscribe(const GattCharacteristic& characteristic,
                                       GattValueHandler handler) = 0;
    // Switches them off again; the handler is not called once this has returned.
    virtual bool Unsubscribe(GattRegistration registration) = 0;
};

} // namespace velmorant
