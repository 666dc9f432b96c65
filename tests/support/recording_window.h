#pragma once

#include "abi/window_handle.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <vector>

namespace velmorant::testing {

struct PostedMessage {
    std::uint32_t message;
    std::uintptr_t wparam;
    std::intptr_t lparam;

    bool operator==(const PostedMessage&) const = default;
};

// For a failed assertion: the message in hex, lparam in decimal.
void PrintTo(const PostedMessage& posted, std::ostream* out);

// The window that a driver or hook library posts to from its own threads. It keeps every message:
// Count and WaitFor look at all that arrived, Take hands them out in order once each.
class RecordingWindow {
public:
    // How long one awaited message may take before the wait gives up.
    explicit RecordingWindow(std::chrono::steady_clock::duration patience);

    VelmorantWindow handle();

    int Count(const PostedMessage& wanted);

    // True once `count` messages like `wanted` have arrived in all.
    bool WaitFor(const PostedMessage& wanted, int count = 1);

    // The next `count` messages not yet taken, fewer when one does not come in time.
    std::vector<PostedMessage> Take(std::size_t count);

    // How many arrived messages are not yet taken.
    std::size_t Waiting();

private:
    static void Post(void* context, std::uint32_t message, std::uintptr_t wparam,
                     std::intptr_t lparam);

    const std::chrono::steady_clock::duration patience_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<PostedMessage> messages_;
    std::size_t taken_ = 0;
};

} // namespace velmorant::testing
