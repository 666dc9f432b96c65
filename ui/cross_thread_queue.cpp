/*
 * Carries closures to the thread that owns the queue. Post stores a call under the mutex and then
 * wakes the pipe. The notifier sees the pipe become readable and starts RunPending, which takes
 * calls out oldest first until none is left.
 */
#include "ui/cross_thread_queue.h"

#include "ui/logging.h"

#include <QSocketNotifier>

namespace velmorant::ui {

CrossThreadQueue::CrossThreadQueue()
{
    if (!pipe_.IsOpen()) {
        qCWarning(velmorantUi, "cannot make the wake-up pipe: errno %d", pipe_.open_error());
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_.read_end(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &CrossThreadQueue::RunPending);
}

CrossThreadQueue::~CrossThreadQueue()
{
    notifier_.reset();
}

void CrossThreadQueue::Post(std::function<void()> call)
{
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    pipe_.Wake();
}

void CrossThreadQueue::RunPending()
{
    // Drained before the queue is read: a Post that comes later leaves the pipe readable again, so
    // its call is not missed.
    pipe_.Drain();
    for (;;) {
        std::function<void()> call;
        bool more = false;
        {
            std::lock_guard lock(mutex_);
            if (calls_.empty())
                return;
            // Moved out so that it runs without the lock and may itself call Post.
            call = std::move(calls_.front());
            calls_.pop_front();
            more = !calls_.empty();
        }
        // A call may run a modal loop; the rest must still arrive inside it, so wake again.
        if (more)
            pipe_.Wake();
        call();
    }
}

} // namespace velmorant::ui
