/*
 * Builds and parses the typed, length-prefixed frames of the socket stream. FrameReader collects
 * bytes through Append, in pieces of whatever size, and Next checks the header at the front of the
 * buffer against kFrameRules before handing out a frame. The first bad header ends the reader for
 * good: later bytes are ignored and Next keeps returning Malformed.
 */
#include "protocol/virtual_mouse_frame.h"

namespace velmorant {
namespace {

struct FrameRule {
    FrameType type;
    std::size_t shortest;
    std::size_t longest;
};

// 4096 bytes is the largest report hidraw carries.
constexpr FrameRule kFrameRules[] = {
    {kMonitorFrame, 4, 4},    {kOpenFrame, 4, 4},     {kSetFeatureFrame, 1, 4096},
    {kControlFrame, 1, 1024}, {kPresenceFrame, 1, 1}, {kOpenedFrame, 1, 1},
    {kWrittenFrame, 1, 1},    {kStatusFrame, 4, 4},   {kControlReplyFrame, 1, 0xFFFF},
};

const FrameRule* FindRule(std::uint8_t type)
{
    for (const FrameRule& rule : kFrameRules) {
        if (rule.type == type)
            return &rule;
    }
    return nullptr;
}

} // namespace

// The payload must not exceed 0xFFFF bytes, as the header has 16 bits for its length; 300 bytes
// are written as 0x2C, 0x01.
std::vector<std::uint8_t> EncodeFrame(FrameType type, std::span<const std::uint8_t> payload)
{
    std::vector<std::uint8_t> frame;
    frame.reserve(kFrameHeaderSize + payload.size());
    frame.push_back(type);
    frame.push_back(static_cast<std::uint8_t>(payload.size() & 0xFF));
    frame.push_back(static_cast<std::uint8_t>((payload.size() >> 8) & 0xFF));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

void FrameReader::Append(std::span<const std::uint8_t> bytes)
{
    if (!malformed_)
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

// One Append can bring several frames, so call this until it stops returning Complete; frame is
// written only then.
FrameReader::Result FrameReader::Next(Frame& frame)
{
    if (malformed_)
        return Result::Malformed;
    if (buffer_.size() < kFrameHeaderSize)
        return Result::NeedMore;

    const std::uint8_t type = buffer_[0];
    const std::size_t length = buffer_[1] | (static_cast<std::size_t>(buffer_[2]) << 8);
    const FrameRule* rule = FindRule(type);
    const bool from_mouse = (type & kFromMouseBit) != 0;
    const bool expected_direction = from_mouse == (direction_ == FrameDirection::FromMouse);
    // Judged from the header alone, so a bad length is refused without waiting for its payload.
    if (rule == nullptr || !expected_direction || length < rule->shortest ||
        length > rule->longest) {
        malformed_ = true;
        buffer_.clear();
        return Result::Malformed;
    }
    if (buffer_.size() < kFrameHeaderSize + length)
        return Result::NeedMore;

    frame.type = static_cast<FrameType>(type);
    const auto payload_begin = buffer_.begin() + kFrameHeaderSize;
    frame.payload.assign(payload_begin, payload_begin + static_cast<std::ptrdiff_t>(length));
    // Erased only after the copy, since this shifts any following frame to the front.
    buffer_.erase(buffer_.begin(), payload_begin + static_cast<std::ptrdiff_t>(length));
    return Result::Complete;
}

} // namespace velmorant
