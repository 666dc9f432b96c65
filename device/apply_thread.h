#pragma once

#include "device/connection_state.h"
#include "platform/thread_queue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace velmorant {

// The thread every report goes out from. Each MSG_APPLY runs the apply while a connection is
// up, one after another in the order posted; everything else is dropped. Destruction ends the
// thread with WM_QUIT after the requests already queued and waits for it.
class ApplyThread {
public:
    ApplyThread(const ConnectionState& state, std::function<void()> apply);
    ~ApplyThread();
    ApplyThread(const ApplyThread&) = delete;
    ApplyThread& operator=(const ApplyThread&) = delete;

    // Safe from any thread.
    void PostThreadMessage(std::uint32_t message, std::uintptr_t wparam = 0,
                           std::intptr_t lparam = 0);
    // Every MSG_APPLY posted so far has been handled.
    bool Idle() const { return handled_applies_ == posted_applies_; }

private:
    void Run();

    const ConnectionState& state_;
    std::function<void()> apply_;
    ThreadMessageQueue queue_;
    std::atomic<std::uint64_t> posted_applies_{0};
    std::atomic<std::uint64_t> handled_applies_{0};
    std::thread thread_;
};

} // namespace velmorant
