#pragma once

#include "platform/wake_pipe.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QSocketNotifier;

namespace velmorant::ui {

// Calls that any thread hands to the thread that made the queue, run there in order. The calls
// travel under our own mutex and the wake-up through a pipe, never through Qt's posted events,
// so ThreadSanitizer sees every hand-over (Qt's own locks are invisible to it).
class CrossThreadQueue final : public QObject {
    Q_OBJECT
public:
    CrossThreadQueue();
    ~CrossThreadQueue() override;

    // Safe from any thread while the queue exists.
    void Post(std::function<void()> call);

private:
    void RunPending();

    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
    WakePipe pipe_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace velmorant::ui
