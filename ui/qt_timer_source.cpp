/*
 * Runs each timer as a repeating QTimer, filed under its owner and id. The map holds just the
 * timers that are running: stopping one removes its entry at once, while the QTimer is freed later
 * by the event loop. IsActive therefore turns false as soon as Stop returns.
 */
#include "ui/qt_timer_source.h"

#include <QTimer>

#include <limits>

namespace velmorant::ui {

QtTimerSource::QtTimerSource() = default;

QtTimerSource::~QtTimerSource() = default;

void QtTimerSource::Start(const void* owner, int id, int period_ms, Callback callback)
{
    // Restarting an id replaces its timer; without this the old QTimer would keep firing with no
    // entry left to stop it by.
    Stop(owner, id);
    auto* timer = new QTimer(&parent_);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(callback));
    timers_[{owner, id}] = timer;
    timer->start(period_ms);
}

void QtTimerSource::Stop(const void* owner, int id)
{
    const auto found = timers_.find({owner, id});
    if (found == timers_.end())
        return;
    // The timer may be the one whose callback runs now: stop it here, free it once that is over.
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
}

void QtTimerSource::StopAll(const void* owner)
{
    // Keys sort by owner, then id, so the owner's timers are neighbours starting here.
    auto at = timers_.lower_bound({owner, std::numeric_limits<int>::min()});
    while (at != timers_.end() && at->first.first == owner) {
        at->second->stop();
        at->second->deleteLater();
        at = timers_.erase(at);
    }
}

bool QtTimerSource::IsActive(const void* owner, int id) const
{
    return timers_.contains({owner, id});
}

} // namespace velmorant::ui
