#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmorant {

// Frames on the virtual mouse's socket: type (1 byte), payload length (2 bytes, little-endian),
// payload. Types with the high bit clear travel to the mouse, the others come from it.
enum FrameType : std::uint8_t {
    kMonitorFrame = 0x01, // vid, pid (2 bytes each, little-endian); answered by kPresenceFrame
    kOpenFrame = 0x02, // vid, pid; answered by kOpenedFrame
    kSetFeatureFrame = 0x03, // the feature report, report id first; answered by kWrittenFrame
    kControlFrame =
        0x10, // command words separated by single spaces; answered by kControlReplyFrame
    kPresenceFrame = 0x81, // 1 attached, 0 detached; first as the answer, then on every change
    kOpenedFrame = 0x82, // 1 open, 0 refused (the connection is then closed)
    kWrittenFrame = 0x83, // 1 taken by the transport, 0 not
    kStatusFrame = 0x84, // the four-byte status input report
    kControlReplyFrame = 0x90, // 1 done or 0 refused, then the output or the error as text
};

inline constexpr std::size_t kFrameHeaderSize = 3;
inline constexpr std::uint8_t kFromMouseBit = 0x80;

// The frames one side accepts; the type's high bit says which side sends it.
enum class FrameDirection { ToMouse, FromMouse };

struct Frame {
    FrameType type = kMonitorFrame;
    std::vector<std::uint8_t> payload;
};

std::vector<std::uint8_t> EncodeFrame(FrameType type, std::span<const std::uint8_t> payload);

// Cuts a byte stream into frames. A frame of unknown type, of the other direction or with a
// length its type does not allow is malformed; the stream cannot be resynchronised after it.
class FrameReader {
public:
    enum class Result { Complete, NeedMore, Malformed };

    explicit FrameReader(FrameDirection direction) : direction_(direction) {}

    void Append(std::span<const std::uint8_t> bytes);
    Result Next(Frame& frame);

private:
    FrameDirection direction_;
    std::vector<std::uint8_t> buffer_;
    bool malformed_ = false;
};

} // namespace velmorant
