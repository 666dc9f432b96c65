/*
 * Carries frames over a Unix stream socket. ConnectToVirtualMouse hands the caller a descriptor to
 * own, once PeerIsSameUser has accepted the other end. SendFrame encodes and writes a frame, while
 * ReceiveFrame feeds incoming bytes to the caller's FrameReader until it yields one; bytes beyond
 * that frame go into the reader too, so a connection needs to keep the same reader between calls.
 */
#include "platform/frame_socket.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmorant {

int ConnectToVirtualMouse(const std::string& path, std::string& error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address supplies the terminating null, so the path must leave a byte free: with a
    // 108-byte sun_path, 107 bytes fit and 108 are refused.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        error = "socket path is empty or longer than " +
                std::to_string(sizeof(address.sun_path) - 1) + " bytes";
        return -1;
    }
    std::memcpy(address.sun_path, path.data(), path.size());

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        error = std::strerror(errno);
        close(fd);
        return -1;
    }
    if (!PeerIsSameUser(fd)) {
        error = "the socket is served by another user";
        close(fd);
        return -1;
    }
    return fd;
}

bool PeerIsSameUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    // The kernel supplies these credentials, not the peer itself; a failed or short answer counts
    // as another user.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials))
        return false;
    return credentials.uid == geteuid();
}

bool SendFrame(int fd, FrameType type, std::span<const std::uint8_t> payload)
{
    const std::vector<std::uint8_t> frame = EncodeFrame(type, payload);
    std::size_t sent = 0;
    while (sent < frame.size()) {
        // The socket may take only part of the frame, so the loop resumes at sent. MSG_NOSIGNAL
        // makes a closed peer an error return instead of a SIGPIPE.
        const ssize_t result = send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        sent += static_cast<std::size_t>(result);
    }
    return true;
}

ReceiveResult ReceiveFrame(int fd, FrameReader& reader, Frame& frame, int timeout_ms)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        switch (reader.Next(frame)) {
        case FrameReader::Result::Complete:
            return ReceiveResult::Complete;
        case FrameReader::Result::Malformed:
            return ReceiveResult::Malformed;
        case FrameReader::Result::NeedMore:
            break;
        }
        int wait_ms = -1;
        if (timeout_ms >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The time left is measured anew on each pass, so interruptions and partial frames do
            // not extend the limit: 300 ms into a 1000 ms timeout, poll waits at most 700.
            if (left.count() <= 0)
                return ReceiveResult::TimedOut;
            wait_ms = static_cast<int>(left.count());
        }
        pollfd watched{fd, POLLIN, 0};
        const int ready = poll(&watched, 1, wait_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return ReceiveResult::Closed;
        if (ready == 0)
            continue;
        std::uint8_t bytes[512];
        const ssize_t received = recv(fd, bytes, sizeof(bytes), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            return ReceiveResult::Closed;
        reader.Append({bytes, static_cast<std::size_t>(received)});
    }
}

} // namespace velmorant
