#pragma once

#include <chrono>

namespace velmorant {

// The pauses the device needs between writes, behind a seam so that tests do not wait.
class Clock {
public:
    virtual ~Clock() = default;
    virtual void SleepFor(std::chrono::milliseconds duration) = 0;
};

class SystemClock final : public Clock {
public:
    void SleepFor(std::chrono::milliseconds duration) override;
};

} // namespace velmorant
