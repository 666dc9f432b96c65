#pragma once

#include "abi/window_handle.h"
#include "protocol/status_report.h"

#include <cstdint>
#include <mutex>

namespace velmorant {

// The window the library posts to, shared by the monitor and the reader threads. Once Clear()
// has returned, no post is in flight and none follows.
class MessageTarget {
public:
    void Set(const VelmorantWindow& window, std::uint32_t data_message,
             std::uint32_t change_message);
    void Clear();

    void PostStatus(StatusWord status);
    void PostChange(bool arrived);

private:
    void Post(bool change, std::uintptr_t wparam, std::intptr_t lparam);

    std::mutex mutex_;
    VelmorantWindow window_{};
    std::uint32_t data_message_ = 0;
    std::uint32_t change_message_ = 0;
};

} // namespace velmorant
