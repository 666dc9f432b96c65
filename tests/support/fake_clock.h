#pragma once

#include "platform/clock.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace velmorant {

// For tests: returns at once and keeps every pause asked for. The hook runs at each pause (with
// its 0-based number), so a test can make something happen "while" the caller sleeps.
class FakeClock final : public Clock {
public:
    std::function<void(int pause_number)> on_sleep;

    void SleepFor(std::chrono::milliseconds duration) override
    {
        int number = 0;
        {
            std::lock_guard lock(mutex_);
            number = static_cast<int>(sleeps_.size());
            sleeps_.push_back(duration);
        }
        if (on_sleep)
            on_sleep(number);
    }

    std::vector<std::chrono::milliseconds> sleeps() const
    {
        std::lock_guard lock(mutex_);
        return sleeps_;
    }

    std::chrono::milliseconds total() const
    {
        std::lock_guard lock(mutex_);
        std::chrono::milliseconds sum{0};
        for (auto sleep : sleeps_)
            sum += sleep;
        return sum;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::chrono::milliseconds> sleeps_;
};

} // namespace velmorant
