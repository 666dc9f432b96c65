#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace velmorant {

struct ThreadMessage {
    std::uint32_t message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

// A thread's message queue: any thread posts, the owning thread takes the messages in order.
class ThreadMessageQueue {
public:
    void PostThreadMessage(std::uint32_t message, std::uintptr_t wparam = 0,
                           std::intptr_t lparam = 0);

    // Blocks until a message is there and takes it. False for WM_QUIT, which ends the loop.
    bool GetMessage(ThreadMessage& message);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<ThreadMessage> messages_;
};

} // namespace velmorant
