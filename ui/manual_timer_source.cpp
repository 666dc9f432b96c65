/*
 * Simulates repeating timers on a clock that stands still between calls to Advance. Start files a
 * timer under its owner and id with its first due time. Advance then fires whatever falls due, one
 * at a time, and searches the map afresh after each callback, because that callback may have
 * started or stopped timers.
 */
#include "ui/manual_timer_source.h"

#include <algorithm>
#include <limits>

namespace velmorant::ui {

void ManualTimerSource::Start(const void* owner, int id, int period_ms, Callback callback)
{
    // At least 1 ms, since a period of 0 would stay due and keep Advance looping forever.
    const int period = std::max(period_ms, 1);
    timers_[{owner, id}] = Timer{period, now_ms_ + period, next_order_++, std::move(callback)};
}

void ManualTimerSource::Stop(const void* owner, int id)
{
    timers_.erase({owner, id});
}

void ManualTimerSource::StopAll(const void* owner)
{
    // The smallest id sorts first, so this finds the start of the owner's run of keys.
    auto at = timers_.lower_bound({owner, std::numeric_limits<int>::min()});
    while (at != timers_.end() && at->first.first == owner)
        at = timers_.erase(at);
}

bool ManualTimerSource::IsActive(const void* owner, int id) const
{
    return timers_.contains({owner, id});
}

void ManualTimerSource::Advance(int milliseconds)
{
    const std::int64_t target = now_ms_ + std::max(milliseconds, 0);
    for (;;) {
        auto next = timers_.end();
        for (auto at = timers_.begin(); at != timers_.end(); ++at) {
            if (at->second.due_ms > target)
                continue;
            if (next == timers_.end() || at->second.due_ms < next->second.due_ms ||
                (at->second.due_ms == next->second.due_ms && at->second.order < next->second.order))
                next = at;
        }
        if (next == timers_.end())
            break;
        now_ms_ = next->second.due_ms;
        next->second.due_ms += next->second.period_ms;
        // A fresh order puts it behind timers already waiting for the same time: with periods of
        // 10 and 20 started in that order, the second fires first at 20.
        next->second.order = next_order_++;
        // A copy: the callback may stop or restart its own timer.
        const Callback callback = next->second.callback;
        callback();
    }
    now_ms_ = target;
}

} // namespace velmorant::ui
