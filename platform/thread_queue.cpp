/*
 * Passes messages between threads through a deque under a mutex; posting wakes one waiter, and the
 * reader sleeps while the deque is empty.
 */
#include "platform/thread_queue.h"

#include "abi/messages.h"

namespace velmorant {

void ThreadMessageQueue::PostThreadMessage(std::uint32_t message, std::uintptr_t wparam,
                                           std::intptr_t lparam)
{
    {
        std::lock_guard lock(mutex_);
        messages_.push_back({message, wparam, lparam});
    }
    posted_.notify_one();
}

bool ThreadMessageQueue::GetMessage(ThreadMessage& message)
{
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [this] { return !messages_.empty(); });
    message = messages_.front();
    messages_.pop_front();
    // WM_QUIT is taken off the queue and copied out as well.
    return message.message != WM_QUIT;
}

} // namespace velmorant
