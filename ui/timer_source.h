#pragma once

#include <functional>

namespace velmorant::ui {

// Where window and control timers come from: Qt's timers in the program, a hand-driven clock in
// tests. A timer is named by its owner and id; it repeats until stopped, as window timers do.
class TimerSource {
public:
    using Callback = std::function<void()>;

    virtual ~TimerSource() = default;

    // Starts the timer, or restarts it from now with the new period when it runs already.
    virtual void Start(const void* owner, int id, int period_ms, Callback callback) = 0;
    virtual void Stop(const void* owner, int id) = 0;
    virtual void StopAll(const void* owner) = 0;
    virtual bool IsActive(const void* owner, int id) const = 0;
};

} // namespace velmorant::ui
