/*
 * Wakes a watching thread through a non-blocking pipe. If pipe2 fails, both ends stay at -1 and
 * the errno is kept.
 */
#include "platform/wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velmorant {

WakePipe::WakePipe()
{
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        open_error_ = errno;
        return;
    }
    read_end_ = ends[0];
    write_end_ = ends[1];
}

WakePipe::~WakePipe()
{
    if (read_end_ >= 0)
        close(read_end_);
    if (write_end_ >= 0)
        close(write_end_);
}

void WakePipe::Wake() const
{
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(write_end_, &byte, 1);
    errno = saved_errno;
}

void WakePipe::Drain() const
{
    char bytes[64];
    // Ends once the pipe is empty, since a non-blocking read then fails instead of waiting.
    while (read(read_end_, bytes, sizeof bytes) > 0) {
    }
}

} // namespace velmorant
