/*
 * Runs the apply callback on a worker thread fed by a message queue. Two counters, of requests
 * posted and handled, tell other threads when it has caught up.
 */
#include "device/apply_thread.h"

#include "abi/messages.h"

namespace velmorant {

ApplyThread::ApplyThread(const ConnectionState& state, std::function<void()> apply)
    : state_(state), apply_(std::move(apply)), thread_([this] { Run(); })
{}

ApplyThread::~ApplyThread()
{
    queue_.PostThreadMessage(WM_QUIT);
    thread_.join();
}

void ApplyThread::PostThreadMessage(std::uint32_t message, std::uintptr_t wparam,
                                    std::intptr_t lparam)
{
    // Counted before it is queued, so Idle() cannot return true while this request waits.
    if (message == MSG_APPLY)
        ++posted_applies_;
    queue_.PostThreadMessage(message, wparam, lparam);
}

void ApplyThread::Run()
{
    ThreadMessage message;
    while (queue_.GetMessage(message)) {
        if (message.message != MSG_APPLY)
            continue;
        if (state_.wired_state == kAttached || state_.receiver_state == kAttached ||
            state_.ble_connected == 1)
            apply_();
        // Requests skipped for want of a connection count too, or Idle() would stay false.
        ++handled_applies_;
    }
}

} // namespace velmorant
