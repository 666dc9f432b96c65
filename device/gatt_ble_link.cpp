/*
 * Finds the mouse among the system's Bluetooth LE interfaces, subscribes to its notifications and
 * writes reports to it. SetDeviceIds must come before Connect, which scans for connected addresses
 * and subscribes; Write then searches with the ids and addresses stored so far. Disconnect clears
 * the ids, which makes later writes fail until they are set again. The mutex guards target_ alone
 * and is not held during calls into the system.
 */
#include "device/gatt_ble_link.h"

#include <algorithm>
#include <string>

namespace velmorant {

namespace {

// Changes a to z only, so "fee4" becomes "FEE4" and other characters stay. It works on its own
// copy, and the caller's text keeps its case.
std::u16string UpperCaseAscii(std::u16string text)
{
    for (char16_t& unit : text) {
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - u'a' + u'A');
    }
    return text;
}

bool Contains(std::u16string_view text, std::u16string_view pattern)
{
    return text.find(pattern) != std::u16string_view::npos;
}

// Paths and addresses are ASCII: the diagnostics carry them as they stand.
std::string Narrow(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

} // namespace

CBleLink::CBleLink(GattSystem& gatt, GattValueHandler on_value_changed, Output output)
    : gatt_(gatt), on_value_changed_(std::move(on_value_changed)), output_(std::move(output))
{}

CBleLink::~CBleLink()
{
    DropRegistrations();
}

void CBleLink::SetDeviceIds(std::u16string device_id, std::u16string product_id)
{
    std::lock_guard lock(mutex_);
    target_.device_id = std::move(device_id);
    target_.product_id = std::move(product_id);
}

// The system is asked before the lock is taken, so a Write copying the target does not wait for
// the scan. Of 130 addresses the first 100 are kept.
void CBleLink::ScanBluetoothDevices()
{
    std::vector<std::u16string> addresses = gatt_.ConnectedDeviceAddresses();
    if (addresses.size() > kAddressTableSize)
        addresses.resize(kAddressTableSize);
    std::lock_guard lock(mutex_);
    target_.addresses = std::move(addresses);
}

void CBleLink::Connect()
{
    {
        // The lock ends with this block: ScanBluetoothDevices locks the same mutex, which is not
        // recursive, and would otherwise deadlock.
        std::lock_guard lock(mutex_);
        if (target_.device_id.empty() || target_.product_id.empty())
            return;
    }
    ScanBluetoothDevices();
    // A second connect must not leave the first one's notifications coming twice.
    DropRegistrations();
    // The target is copied after the scan, so that it holds the fresh addresses.
    const std::vector<GattInterface> interfaces = MatchingInterfaces(CurrentTarget());
    for (const GattInterface& interface : interfaces) {
        for (const GattService& service : gatt_.Services(interface)) {
            for (const GattCharacteristic& characteristic : service.characteristics) {
                if (characteristic.uuid_head != kNotifyCharacteristic || !characteristic.notifiable)
                    continue;
                Print(Narrow(interface.path) + "\r\n");
                Print("Setting Notification for " + characteristic.handle + "\n");
                const GattRegistration registration = gatt_.Subscribe(characteristic,
                                                                      on_value_changed_);
                // 0 means that the subscription failed. It is not stored, so DropRegistrations
                // unsubscribes only what was really registered.
                if (registration == 0)
                    Print("GattRegisterEvent failed for " + characteristic.handle + "\r\n");
                else
                    registrations_.push_back(registration);
            }
        }
    }
    // Counts the matching interfaces, including those without a notifying characteristic.
    Print("iIdnex = " + std::to_string(interfaces.size()) + "\r\n");
}

// Tries the matching characteristics in turn and stops at the first write that succeeds. It does
// not scan: a mouse missing from the addresses of the last scan is not found.
Delivery CBleLink::Write(const std::uint8_t* report, int length)
{
    // Works on a copy, so a Disconnect during the write does not disturb it; the next Write sees
    // the cleared ids.
    const Target target = CurrentTarget();
    // The length is tested before the cast below, which would turn a negative one into a huge
    // size.
    if (target.device_id.empty() || target.product_id.empty() || report == nullptr || length < 1)
        return Delivery::NotDelivered;
    const std::span<const std::uint8_t> value(report, static_cast<std::size_t>(length));
    for (const GattInterface& interface : MatchingInterfaces(target)) {
        for (const GattService& service : gatt_.Services(interface)) {
            for (const GattCharacteristic& characteristic : service.characteristics) {
                if (characteristic.uuid_head != kWriteCharacteristic || !characteristic.writable)
                    continue;
                Print(Narrow(interface.path) + "\r\n");
                if (gatt_.Write(characteristic, value)) {
                    Print("Write Success!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n");
                    return Delivery::Delivered;
                }
                Print("Write fail!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n");
            }
        }
    }
    return Delivery::NotDelivered;
}

// The addresses may stay, since empty ids already stop Write and the next Connect scans again.
void CBleLink::Disconnect()
{
    {
        std::lock_guard lock(mutex_);
        target_.device_id.clear();
        target_.product_id.clear();
    }
    DropRegistrations();
}

CBleLink::Target CBleLink::CurrentTarget() const
{
    std::lock_guard lock(mutex_);
    return target_;
}

// An interface matches when its path contains both ids and one of the connected addresses. Path
// and addresses are put in upper case but the ids are not, so letters in the ids must be upper
// case already.
std::vector<GattInterface> CBleLink::MatchingInterfaces(const Target& target) const
{
    std::vector<GattInterface> matching;
    // Without addresses nothing could match, so the system's interfaces are not listed at all.
    if (target.addresses.empty())
        return matching;
    for (GattInterface& interface : gatt_.Interfaces()) {
        const std::u16string path = UpperCaseAscii(interface.path);
        if (!Contains(path, target.device_id) || !Contains(path, target.product_id))
            continue;
        const bool known = std::any_of(
            target.addresses.begin(), target.addresses.end(), [&](const std::u16string& address) {
                // An empty address is contained in any path and would let every interface with the
                // right ids through.
                return !address.empty() && Contains(path, UpperCaseAscii(address));
            });
        if (known)
            matching.push_back(std::move(interface));
    }
    return matching;
}

// Each registration is tried once and then forgotten, whether or not the system confirmed its end.
void CBleLink::DropRegistrations()
{
    for (const GattRegistration registration : registrations_) {
        if (gatt_.Unsubscribe(registration))
            Print("GattUnregisterEvent Success\r\n");
    }
    registrations_.clear();
}

void CBleLink::Print(std::string_view line) const
{
    // The output is optional, and calling an empty std::function would throw.
    if (output_)
        output_(line);
}

} // namespace velmorant
