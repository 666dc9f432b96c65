/*
 * Replacements for two driver libraries and a Bluetooth LE link that keep a copy of the bytes they
 * are given. The two export tables differ only in SetFeature, which forwards to fake_wired or
 * fake_receiver. Those wires live as long as the process, so writes and queued results carry over
 * between tests unless a test resets them.
 */
#pragma once

#include "device/ble_link.h"
#include "device/feature_driver.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace velmorant::testing_support {

using Bytes = std::vector<std::uint8_t>;

// What one fake driver library was given, and what its SetFeature answers: the queued results
// first, then `result`.
struct FakeWire {
    std::vector<Bytes> writes;
    std::deque<int> results;
    int result = 1;

    int Take(const std::uint8_t* buffer, int length)
    {
        writes.emplace_back(buffer, buffer + length);
        // With results {0, 0} and result 1, the first two calls return 0 and later ones return 1.
        if (results.empty())
            return result;
        const int next = results.front();
        results.pop_front();
        return next;
    }
};

// Driver exports can only be plain C functions, so the two fakes live here, one per library.
inline FakeWire fake_wired;
inline FakeWire fake_receiver;

inline FeatureDriverExports FakeExports(SetFeature_Fn set_feature)
{
    FeatureDriverExports exports;
    exports.Set_VIDPID = [](int, int) { return 1; };
    exports.Open_DevMonitor = [](const VelmorantWindow*, std::uint32_t, std::uint32_t) { return 1; };
    exports.Open_FeatureDevice = [] { return 1; };
    exports.SetFeature = set_feature;
    exports.GetFeature = [](std::uint8_t*, int) { return 0; };
    exports.Close_FeatureDevice = [] { return 1; };
    exports.Close_DevMonitor = [] { return 1; };
    return exports;
}

inline FeatureDriverExports FakeWiredExports()
{
    // The lambda must capture nothing to convert to a plain function pointer, so it reaches its
    // wire through the global.
    return FakeExports([](const std::uint8_t* b, int n) { return fake_wired.Take(b, n); });
}

inline FeatureDriverExports FakeReceiverExports()
{
    return FakeExports([](const std::uint8_t* b, int n) { return fake_receiver.Take(b, n); });
}

class FakeBleLink final : public BleLink {
public:
    std::vector<Bytes> writes;
    int result = 1;

    void SetDeviceIds(std::u16string, std::u16string) override {}
    void Connect() override {}
    int Write(const std::uint8_t* report, int length) override
    {
        // The report is kept even when result stands for a failure.
        writes.emplace_back(report, report + length);
        return result;
    }
    void Disconnect() override {}
};

} // namespace velmorant::testing_support
