// The virtual mouse's socket frames, in either direction and cut anywhere: the frames read are
// the same however the stream arrives, and encode back to exactly the bytes they came from.

#include "fuzz/fuzz_support.h"
#include "protocol/virtual_mouse_frame.h"

#include <algorithm>
#include <vector>

namespace velmorant {
namespace {

struct Reading {
    std::vector<Frame> frames;
    bool malformed = false;
};

// The first byte says the direction and how the rest is cut into pieces.
Reading Read(FrameDirection direction, std::span<const std::uint8_t> stream, std::size_t piece)
{
    Reading reading;
    FrameReader reader(direction);
    for (std::size_t at = 0; at < stream.size() && !reading.malformed; at += piece) {
        reader.Append(stream.subspan(at, std::min(piece, stream.size() - at)));
        Frame frame;
        for (;;) {
            const FrameReader::Result result = reader.Next(frame);
            if (result == FrameReader::Result::Complete) {
                reading.frames.push_back(frame);
                continue;
            }
            reading.malformed = result == FrameReader::Result::Malformed;
            break;
        }
    }
    return reading;
}

} // namespace
} // namespace velmorant

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    if (size == 0)
        return 0;
    const auto direction = (data[0] & 0x80) != 0 ? FrameDirection::FromMouse
                                                 : FrameDirection::ToMouse;
    const std::size_t piece = (data[0] & 0x7F) + 1;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);

    const Reading whole = Read(direction, stream, stream.size() + 1);
    const Reading cut = Read(direction, stream, piece);
    FUZZ_CHECK(whole.malformed == cut.malformed);
    FUZZ_CHECK(whole.frames.size() == cut.frames.size());
    std::vector<std::uint8_t> encoded;
    for (std::size_t i = 0; i < whole.frames.size(); ++i) {
        const Frame& frame = whole.frames[i];
        FUZZ_CHECK(frame.type == cut.frames[i].type && frame.payload == cut.frames[i].payload);
        FUZZ_CHECK(((frame.type & kFromMouseBit) != 0) == (direction == FrameDirection::FromMouse));
        const auto bytes = EncodeFrame(frame.type, frame.payload);
        encoded.insert(encoded.end(), bytes.begin(), bytes.end());
    }
    FUZZ_CHECK(encoded.size() <= stream.size());
    FUZZ_CHECK(std::equal(encoded.begin(), encoded.end(), stream.begin()));
    return 0;
}
