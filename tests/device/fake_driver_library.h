#pragma once

#include "device/feature_driver.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace velmorant::testing {

// Everything the fake driver libraries were asked, in order, as "wired Open_FeatureDevice".
class DriverCallLog {
public:
    void Add(std::string call)
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    std::vector<std::string> Take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

inline DriverCallLog driver_calls;

// What one fake driver library was given through SetFeature, and what it answers: the queued
// results first, then `result`.
struct FakeWire {
    std::vector<std::vector<std::uint8_t>> writes;
    std::deque<int> results;
    int result = 1;

    int Take(const std::uint8_t* buffer, int length)
    {
        writes.emplace_back(buffer, buffer + length);
        if (results.empty())
            return result;
        const int next = results.front();
        results.pop_front();
        return next;
    }
};

// The exports of one fake driver library; exports are plain C functions, so their state is
// static, one set per library.
template <int kLibrary>
struct FakeDriverLibrary {
    static inline int open_result = 0;
    static inline const VelmorantWindow* window = nullptr;
    static inline FakeWire wire;

    static void Log(const std::string& call)
    {
        driver_calls.Add((kLibrary == 0 ? "wired " : "receiver ") + call);
    }
    static int Set_VIDPID(int vid, int pid)
    {
        char text[40];
        std::snprintf(text, sizeof text, "Set_VIDPID %04X %04X", vid, pid);
        Log(text);
        return 1;
    }
    static int Open_DevMonitor(const VelmorantWindow* target, std::uint32_t data_message,
                               std::uint32_t change_message)
    {
        window = target;
        char text[40];
        std::snprintf(text, sizeof text, "Open_DevMonitor %X %X", data_message, change_message);
        Log(text);
        return 1;
    }
    static int Open_FeatureDevice()
    {
        Log("Open_FeatureDevice");
        return open_result;
    }
    static int SetFeature(const std::uint8_t* buffer, int length)
    {
        return wire.Take(buffer, length);
    }
    static int GetFeature(std::uint8_t*, int) { return 0; }
    static int Close_FeatureDevice()
    {
        Log("Close_FeatureDevice");
        return 1;
    }
    static int Close_DevMonitor()
    {
        Log("Close_DevMonitor");
        return 1;
    }
    static FeatureDriverExports Exports()
    {
        return {Set_VIDPID, Open_DevMonitor,     Open_FeatureDevice, SetFeature,
                GetFeature, Close_FeatureDevice, Close_DevMonitor};
    }
};

using FakeWiredLibrary = FakeDriverLibrary<0>;
using FakeReceiverLibrary = FakeDriverLibrary<1>;

} // namespace velmorant::testing
