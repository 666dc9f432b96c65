/*
 * Forwards status and change messages to one window, with a single mutex covering both the
 * replacement of the window and every post.
 */
#include "drivers/hiddriver/message_target.h"

namespace velmorant {

void MessageTarget::Set(const VelmorantWindow& window, std::uint32_t data_message,
                        std::uint32_t change_message)
{
    std::lock_guard lock(mutex_);
    window_ = window;
    data_message_ = data_message;
    change_message_ = change_message;
}

void MessageTarget::Clear()
{
    std::lock_guard lock(mutex_);
    window_ = VelmorantWindow{};
}

void MessageTarget::PostStatus(StatusWord status)
{
    Post(false, status.code, status.value);
}

void MessageTarget::PostChange(bool arrived)
{
    Post(true, arrived ? 1 : 0, 0);
}

void MessageTarget::Post(bool change, std::uintptr_t wparam, std::intptr_t lparam)
{
    // Held during the call itself, so Clear waits for a running post; post_message must not call
    // back into this object, which would lock the mutex twice.
    std::lock_guard lock(mutex_);
    if (window_.post_message != nullptr)
        window_.post_message(window_.context, change ? change_message_ : data_message_, wparam,
                             lparam);
}

} // namespace velmorant
