#include "ui/cross_thread_queue.h"

#include "ui/logging.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace velmorant::ui {

namespace {

bool MakeNonBlocking(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    return flags >= 0 && fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0
           && fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

CrossThreadQueue::CrossThreadQueue()
{
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0 || !MakeNonBlocking(ends[0]) || !MakeNonBlocking(ends[1])) {
        qCWarning(velmorantUi, "cannot make the wake-up pipe: errno %d", errno);
        return;
    }
    read_end_ = ends[0];
    write_end_ = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(read_end_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &CrossThreadQueue::RunPending);
}

CrossThreadQueue::~CrossThreadQueue()
{
    notifier_.reset();
    if (read_end_ >= 0)
        close(read_end_);
    if (write_end_ >= 0)
        close(write_end_);
}

void CrossThreadQueue::Post(std::function<void()> call)
{
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    Wake();
}

void CrossThreadQueue::Wake()
{
    const char byte = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(write_end_, &byte, 1);
}

void CrossThreadQueue::RunPending()
{
    char bytes[64];
    while (read(read_end_, bytes, sizeof bytes) > 0) {
    }
    for (;;) {
        std::function<void()> call;
        bool more = false;
        {
            std::lock_guard lock(mutex_);
            if (calls_.empty())
                return;
            call = std::move(calls_.front());
            calls_.pop_front();
            more = !calls_.empty();
        }
        // A call may run a modal loop; the rest must still arrive inside it, so wake again.
        if (more)
            Wake();
        call();
    }
}

} // namespace velmorant::ui
