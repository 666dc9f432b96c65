#pragma once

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
    void Wake();
    void RunPending();

    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
    int read_end_ = -1;
    int write_end_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace velmorant::ui
