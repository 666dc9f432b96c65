#pragma once

#include "ui/timer_source.h"

#include <QObject>

#include <map>
#include <utility>

class QTimer;

namespace velmorant::ui {

// Timers on Qt's event loop of the thread that made this object.
class QtTimerSource final : public TimerSource {
public:
    QtTimerSource();
    ~QtTimerSource() override;

    void Start(const void* owner, int id, int period_ms, Callback callback) override;
    void Stop(const void* owner, int id) override;
    void StopAll(const void* owner) override;
    bool IsActive(const void* owner, int id) const override;

private:
    using Key = std::pair<const void*, int>;
    // Parent of every QTimer, so that a timer retired from inside its own callback is freed later.
    QObject parent_;
    std::map<Key, QTimer*> timers_;
};

} // namespace velmorant::ui
