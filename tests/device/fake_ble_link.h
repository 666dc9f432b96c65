/*
 * Stands in for a Bluetooth LE link in tests by recording calls and reports in memory. A write is
 * accepted only between SetDeviceIds with two non-empty ids and the next Disconnect, which clears
 * them; Connect is recorded but has no influence on that. One mutex guards all the state, so a
 * test can read the records while another thread writes.
 */
#pragma once

#include "device/ble_link.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace velmorant::testing {

// A Bluetooth LE link that keeps every call and every report written. Writes succeed while
// both ids are set, as with a reachable mouse; write_result overrides that.
class FakeBleLink final : public BleLink {
public:
    enum class Call { kSetDeviceIds, kConnect, kWrite, kDisconnect };

    void SetDeviceIds(std::u16string device_id, std::u16string product_id) override
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(Call::kSetDeviceIds);
        device_id_ = std::move(device_id);
        product_id_ = std::move(product_id);
    }

    void Connect() override
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(Call::kConnect);
    }

    Delivery Write(const std::uint8_t* report, int length) override
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(Call::kWrite);
        // A refused write shows up in calls() but not in writes(). This check comes before
        // write_result_, so a result of Delivered cannot make a write succeed without ids.
        if (device_id_.empty() || product_id_.empty())
            return Delivery::NotDelivered;
        // The bytes are copied, so the caller may reuse its buffer. The report is kept even when
        // the result set is NotDelivered, which lets a test see the attempt.
        writes_.emplace_back(report, report + length);
        return write_result_;
    }

    void Disconnect() override
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(Call::kDisconnect);
        device_id_.clear();
        product_id_.clear();
    }

    void set_write_result(Delivery result)
    {
        std::lock_guard lock(mutex_);
        write_result_ = result;
    }

    // Returns a copy taken under the lock, as the other getters do, so the caller can go through
    // it while calls continue.
    std::vector<Call> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    std::vector<std::vector<std::uint8_t>> writes() const
    {
        std::lock_guard lock(mutex_);
        return writes_;
    }

    // Forgets the reports only. The call list, the ids and the result set for writes stay as they
    // are.
    void ClearWrites()
    {
        std::lock_guard lock(mutex_);
        writes_.clear();
    }

    std::u16string device_id() const
    {
        std::lock_guard lock(mutex_);
        return device_id_;
    }

    std::u16string product_id() const
    {
        std::lock_guard lock(mutex_);
        return product_id_;
    }

private:
    // Mutable so that the const getters can lock it too.
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::vector<std::vector<std::uint8_t>> writes_;
    std::u16string device_id_;
    std::u16string product_id_;
    Delivery write_result_ = Delivery::Delivered;
};

} // namespace velmorant::testing
