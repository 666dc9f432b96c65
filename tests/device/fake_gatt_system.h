/*
 * An in-memory GATT client that a test fills in and then inspects. The overridden calls answer
 * from the public tables and keep a record of what they were asked, which the accessors hand back
 * as copies. One mutex guards this inside the methods, but a test writes the public tables without
 * it, so they should be filled before another thread uses the fake.
 */
#pragma once

#include "platform/gatt_system.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace velmorant::testing {

// A GATT client over a table of interfaces. It keeps every write and subscription; a write
// succeeds unless its characteristic's handle is in failing_writes.
class FakeGattSystem final : public GattSystem {
public:
    struct Interface {
        GattInterface interface;
        std::vector<GattService> services;
    };

    std::vector<std::u16string> addresses;
    std::vector<Interface> interfaces;
    std::vector<std::string> failing_writes;

    std::vector<std::u16string> ConnectedDeviceAddresses() override
    {
        std::lock_guard lock(mutex_);
        return addresses;
    }

    std::vector<GattInterface> Interfaces() override
    {
        std::lock_guard lock(mutex_);
        ++enumerations_;
        std::vector<GattInterface> listed;
        for (const Interface& entry : interfaces)
            listed.push_back(entry.interface);
        return listed;
    }

    std::vector<GattService> Services(const GattInterface& interface) override
    {
        std::lock_guard lock(mutex_);
        for (const Interface& entry : interfaces) {
            // The handle alone identifies an interface: the first entry with an equal one wins,
            // and an unknown handle gives an empty list.
            if (entry.interface.handle == interface.handle)
                return entry.services;
        }
        return {};
    }

    bool Write(const GattCharacteristic& characteristic,
               std::span<const std::uint8_t> value) override
    {
        std::lock_guard lock(mutex_);
        // Recorded before the failure check, so a refused write still appears in writes().
        writes_.push_back({characteristic.handle, {value.begin(), value.end()}});
        for (const std::string& failing : failing_writes) {
            if (failing == characteristic.handle)
                return false;
        }
        return true;
    }

    GattRegistration Subscribe(const GattCharacteristic& characteristic,
                               GattValueHandler handler) override
    {
        std::lock_guard lock(mutex_);
        // The first registration is 1, and a number is not used again after Unsubscribe.
        const GattRegistration registration = ++last_registration_;
        subscriptions_[registration] = {characteristic.handle, std::move(handler)};
        return registration;
    }

    bool Unsubscribe(GattRegistration registration) override
    {
        std::lock_guard lock(mutex_);
        // erase returns the number of entries removed, so a second Unsubscribe of the same
        // registration returns false.
        return subscriptions_.erase(registration) == 1;
    }

    struct Written {
        std::string handle;
        std::vector<std::uint8_t> value;
        bool operator==(const Written&) const = default;
    };

    std::vector<Written> writes() const
    {
        std::lock_guard lock(mutex_);
        return writes_;
    }

    // The handles of the characteristics subscribed now.
    std::vector<std::string> subscribed() const
    {
        std::lock_guard lock(mutex_);
        // Listed in order of registration; a characteristic subscribed twice appears twice.
        std::vector<std::string> handles;
        for (const auto& [registration, subscription] : subscriptions_)
            handles.push_back(subscription.handle);
        return handles;
    }

    // Plays a notification of every subscribed characteristic.
    void Notify(std::span<const std::uint8_t> value) const
    {
        // The handlers run with the mutex held, and std::mutex is not recursive, so a handler must
        // not call back into this fake.
        std::lock_guard lock(mutex_);
        for (const auto& [registration, subscription] : subscriptions_)
            subscription.handler(value);
    }

    int enumerations() const
    {
        std::lock_guard lock(mutex_);
        return enumerations_;
    }

private:
    struct Subscription {
        std::string handle;
        GattValueHandler handler;
    };

    mutable std::mutex mutex_;
    std::vector<Written> writes_;
    std::map<GattRegistration, Subscription> subscriptions_;
    GattRegistration last_registration_ = 0;
    int enumerations_ = 0;
};

} // namespace velmorant::testing
