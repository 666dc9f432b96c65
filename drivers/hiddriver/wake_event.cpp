/*
 * Lets one thread end another's blocking poll through an eventfd. Nothing here reads the counter
 * back, so one Wake() leaves it readable and later waits return at once.
 */
#include "drivers/hiddriver/wake_event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace velmorant {

WakeEvent::WakeEvent() : fd_(eventfd(0, EFD_CLOEXEC)) {}

WakeEvent::~WakeEvent()
{
    if (fd_ >= 0)
        close(fd_);
}

// The moved-from object keeps -1, so its destructor closes nothing.
WakeEvent::WakeEvent(WakeEvent&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

void WakeEvent::Wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof(one));
}

bool WakeEvent::WaitReadable(int fd) const
{
    if (fd_ < 0)
        return false;
    // A wake wins over pending input: with both descriptors ready the result is false.
    pollfd watched[2] = {{fd, POLLIN, 0}, {fd_, POLLIN, 0}};
    for (;;) {
        const int ready = poll(watched, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // An error or a hang-up on `fd` comes without POLLIN: nothing more will come from it.
        return ready > 0 && watched[1].revents == 0 && (watched[0].revents & POLLIN) != 0;
    }
}

} // namespace velmorant
