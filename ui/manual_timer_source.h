#pragma once

#include "ui/timer_source.h"

#include <cstdint>
#include <map>
#include <utility>

namespace velmorant::ui {

// For tests: time moves only through Advance, and due timers fire in order of their due time,
// each with the clock set to that time, so a test sees exactly what a real run would do.
class ManualTimerSource final : public TimerSource {
public:
    void Start(const void* owner, int id, int period_ms, Callback callback) override;
    void Stop(const void* owner, int id) override;
    void StopAll(const void* owner) override;
    bool IsActive(const void* owner, int id) const override;

    void Advance(int milliseconds);
    std::int64_t now_ms() const { return now_ms_; }

private:
    struct Timer {
        int period_ms = 1;
        std::int64_t due_ms = 0;
        std::uint64_t order = 0; // keeps timers with the same due time in starting order
        Callback callback;
    };
    using Key = std::pair<const void*, int>;
    std::map<Key, Timer> timers_;
    std::int64_t now_ms_ = 0;
    std::uint64_t next_order_ = 0;
};

} // namespace velmorant::ui
