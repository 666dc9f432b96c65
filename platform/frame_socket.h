#pragma once

#include "protocol/virtual_mouse_frame.h"

#include <cstdint>
#include <span>
#include <string>

namespace velmorant {

// Connects to the virtual mouse's socket at path. A socket served by another user is refused, so
// that nobody else's process can pose as the mouse. Returns -1 with error filled on failure.
int ConnectToVirtualMouse(const std::string& path, std::string& error);

// True when the process at the other end of the Unix socket runs as our own user.
bool PeerIsSameUser(int fd);

// Blocking send of one whole frame.
bool SendFrame(int fd, FrameType type, std::span<const std::uint8_t> payload);

enum class ReceiveResult { Complete, Closed, TimedOut, Malformed };

// Blocks until a whole frame has arrived, the peer closed, or timeout_ms passed (-1: no limit).
ReceiveResult ReceiveFrame(int fd, FrameReader& reader, Frame& frame, int timeout_ms);

} // namespace velmorant
