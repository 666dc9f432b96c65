/*
 * Checks how a byte stream to or from a virtual mouse is cut into frames, and how a status report
 * is packed into four bytes. A frame is a type byte, a payload length of two bytes with the low
 * byte first, and the payload. Bytes enter the reader through Append in pieces of any size, and
 * Next is called until it no longer returns Complete.
 */
#include "protocol/status_report.h"
#include "protocol/virtual_mouse_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmorant {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FrameReader, CutsAStreamIntoFrames)
{
    Bytes stream = EncodeFrame(kSetFeatureFrame, Bytes{0x06, 0x09, 0x01});
    const Bytes second = EncodeFrame(kControlFrame, Bytes{'s', 'l', 'e', 'e', 'p'});
    stream.insert(stream.end(), second.begin(), second.end());
    // The type 0x03 is followed by the length 3, stored as 0x03, 0x00.
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 3), (Bytes{0x03, 0x03, 0x00}));

    // Byte by byte, as a stream may deliver it.
    FrameReader reader(FrameDirection::ToMouse);
    std::vector<Frame> frames;
    Frame frame;
    for (const std::uint8_t byte : stream) {
        // The span covers a loop variable that is gone after this pass, so the reader has to keep
        // its own copy of the byte.
        reader.Append({&byte, 1});
        while (reader.Next(frame) == FrameReader::Result::Complete)
            frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].type, kSetFeatureFrame);
    EXPECT_EQ(frames[0].payload, (Bytes{0x06, 0x09, 0x01}));
    EXPECT_EQ(frames[1].type, kControlFrame);
    EXPECT_EQ(frames[1].payload.size(), 5u);
}

TEST(FrameReader, RefusesLengthsBeforeReadingThem)
{
    struct Case {
        const char* name;
        FrameDirection direction;
        Bytes header;
    };
    // Each case is a bare header without payload, so a reader that checked the length too late
    // would answer NeedMore. The bytes 0x01, 0x10 mean 0x1001 = 4097, one more than the largest
    // feature report.
    const Case cases[] = {
        {"unknown type", FrameDirection::ToMouse, {0x07, 0x01, 0x00}},
        {"a mouse frame sent to the mouse", FrameDirection::ToMouse, {0x84, 0x04, 0x00}},
        {"a driver frame sent by the mouse", FrameDirection::FromMouse, {0x03, 0x01, 0x00}},
        {"identity of 5 bytes", FrameDirection::ToMouse, {0x01, 0x05, 0x00}},
        {"empty feature report", FrameDirection::ToMouse, {0x03, 0x00, 0x00}},
        {"feature report above 4096 bytes", FrameDirection::ToMouse, {0x03, 0x01, 0x10}},
        {"largest length", FrameDirection::ToMouse, {0x03, 0xFF, 0xFF}},
        {"status of 3 bytes", FrameDirection::FromMouse, {0x84, 0x03, 0x00}},
    };
    for (const Case& c : cases) {
        FrameReader reader(c.direction);
        reader.Append(c.header);
        Frame frame;
        EXPECT_EQ(reader.Next(frame), FrameReader::Result::Malformed) << c.name;
        // The stream cannot be trusted after that, whatever follows.
        reader.Append(EncodeFrame(kPresenceFrame, Bytes{1}));
        EXPECT_EQ(reader.Next(frame), FrameReader::Result::Malformed) << c.name;
    }
}

TEST(FrameReader, WaitsForTheWholePayload)
{
    FrameReader reader(FrameDirection::ToMouse);
    // 4096 bytes is the largest payload accepted. The last byte is held back to show that an
    // almost complete frame is not handed out.
    const Bytes frame = EncodeFrame(kSetFeatureFrame, Bytes(4096, 0xAA));
    reader.Append({frame.data(), frame.size() - 1});
    Frame taken;
    EXPECT_EQ(reader.Next(taken), FrameReader::Result::NeedMore);
    reader.Append({&frame.back(), 1});
    ASSERT_EQ(reader.Next(taken), FrameReader::Result::Complete);
    EXPECT_EQ(taken.payload.size(), 4096u);
}

TEST(StatusReport, FourBytesLikeABluetoothNotification)
{
    const auto report = EncodeStatusReport({0x4013, 0x5003});
    // Both numbers go out low byte first: 0x4013 becomes 0x13, 0x40.
    EXPECT_EQ(Bytes(report.begin(), report.end()), (Bytes{0x13, 0x40, 0x03, 0x50}));
    const auto decoded = DecodeStatusReport(report);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->code, 0x4013);
    EXPECT_EQ(decoded->value, 0x5003);

    // Three bytes are too few for a report, and the code 0x4012 in the next case is refused
    // despite the right length.
    EXPECT_FALSE(DecodeStatusReport(Bytes{0x13, 0x40, 0x03}));
    EXPECT_FALSE(DecodeStatusReport(Bytes{0x12, 0x40, 0x03, 0x50}));
    // Bytes after the fourth are ignored: the trailing 0xFF, 0xFF do not reach the value.
    const auto longer = DecodeStatusReport(Bytes{0x13, 0x50, 0x00, 0x00, 0xFF, 0xFF});
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->code, 0x5013);
    EXPECT_EQ(longer->value, 0);
}

} // namespace
} // namespace velmorant
