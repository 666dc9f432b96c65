/*
 * Checks how ChunkLongReport splits a 131-byte report into three 64-byte chunks. Each chunk starts
 * with the kind, a length, the selector and its own index, followed by up to 60 body bytes, so the
 * 128 body bytes fall as 60, 60 and 8. The wire changes only the length byte of the last chunk.
 */
#include "profile/button_function.h"
#include "protocol/long_report_chunks.h"
#include "protocol/macro_report.h"
#include "tests/protocol/report_bytes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace velmorant {
namespace {

using testing::Bytes;
using testing::Slice;

std::vector<std::uint8_t> Zeros(std::size_t count)
{
    return std::vector<std::uint8_t>(count, 0);
}

std::vector<std::uint8_t> Join(std::vector<std::uint8_t> head,
                               const std::vector<std::uint8_t>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(LongReportChunks, TwoStepMacroOnEachWire)
{
    ButtonEntry entry{};
    entry.function_code = Code(ButtonFunction::Macro);
    entry.macro_event_count = 2;
    entry.macro_events[0] = MacroEvent{0x04, kMacroPressed, 100};
    entry.macro_events[1] = MacroEvent{0x04, kMacroReleased, 0};
    const MacroReport report = BuildMacroReport(3, entry);

    // Body byte b is report byte b + 3: the repeat count is body byte 4, the unit count 25.
    const auto chunk0 = Join({0x09, 0x40, 0x03, 0x00, 0, 0, 0, 0, 1},
                             Join(Zeros(20), Join({2, 0x0B, 0x04, 0x81, 0x04}, Zeros(30))));
    // Two units end at report byte 32, so the middle chunk, which holds bytes 63 to 122, is all
    // zeros.
    const auto chunk1 = Join({0x09, 0x40, 0x03, 0x01}, Zeros(60));
    const auto chunk2_tail = Join({0, 0, 0, 0, 0, 0, 0x00, 0x97}, Zeros(52)); // checksum last
    struct Case {
        Wire wire;
        // 0x40 is the full 64 bytes; 0x0C is 12, the four header bytes plus the 8 body bytes left.
        std::uint8_t last_length;
    };
    for (const Case test : {Case{Wire::Cable, 0x40}, Case{Wire::Receiver, 0x0C}}) {
        const auto chunks = ChunkLongReport(report, test.wire);
        EXPECT_EQ(Bytes(chunks[0]), chunk0);
        EXPECT_EQ(Bytes(chunks[1]), chunk1);
        EXPECT_EQ(Bytes(chunks[2]), Join({0x09, test.last_length, 0x03, 0x02}, chunk2_tail));
    }
}

TEST(LongReportChunks, EveryBodyByteLandsOnce)
{
    std::vector<std::uint8_t> report(131);
    // 131 values fit in a byte without wrapping, so each position is distinct and a shifted or
    // repeated byte shows.
    std::iota(report.begin(), report.end(), std::uint8_t{0}); // body byte b holds b + 3
    // The selector is not part of the body; it is repeated in byte 2 of each chunk.
    report[2] = 0x11;
    const auto chunks = ChunkLongReport(report, Wire::Receiver);
    for (int k = 0; k < kChunkCount; ++k)
        EXPECT_EQ(Slice(chunks[k], 2, 2), (std::vector<std::uint8_t>{0x11, std::uint8_t(k)}));
    EXPECT_EQ(Slice(chunks[0], 4, 60), Slice(report, 3, 60));
    EXPECT_EQ(Slice(chunks[1], 4, 60), Slice(report, 63, 60));
    EXPECT_EQ(Slice(chunks[2], 4, 8), Slice(report, 123, 8));
    EXPECT_EQ(Slice(chunks[2], 12, 52), Zeros(52));
}

TEST(LongReportChunks, AShortBufferIsPaddedWithZeros)
{
    // The length byte says 131 but only two body bytes exist. The missing ones count as zero and
    // must not be read past the end.
    const std::vector<std::uint8_t> report = {0x09, 0x83, 0x05, 0xAA, 0xBB};
    const auto chunks = ChunkLongReport(report, Wire::Cable);
    EXPECT_EQ(Bytes(chunks[0]), Join({0x09, 0x40, 0x05, 0x00, 0xAA, 0xBB}, Zeros(58)));
    EXPECT_EQ(Bytes(chunks[2]), Join({0x09, 0x40, 0x05, 0x02}, Zeros(60)));

    // Even without input the kind is 0x09, so it does not come from the buffer; the selector falls
    // back to 0.
    const auto empty = ChunkLongReport({}, Wire::Receiver);
    EXPECT_EQ(Bytes(empty[2]), Join({0x09, 0x0C, 0x00, 0x02}, Zeros(60)));
}

} // namespace
} // namespace velmorant
