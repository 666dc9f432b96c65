/*
 * Turns the writes of one wire into reports applied to the mouse's state. Take hands a write that
 * begins with kLongReportId to TakeChunk and treats other writes as whole reports. TakeChunk
 * gathers the long report in long_report_, while next_chunk_ remembers which index may follow. On
 * both paths CheckReport runs before ApplyReport, so a refused report leaves the state as it was.
 */
#include "tools/virtual-mouse/report_decoder.h"

#include "tools/virtual-mouse/report_check.h"

namespace velmorant::virtual_mouse {
namespace {

DecodedWrite Refuse(std::string reason)
{
    return {Verdict::Refused, std::move(reason)};
}

} // namespace

DecodedWrite WireDecoder::Take(std::span<const std::uint8_t> write, MouseState& state)
{
    if (!write.empty() && write[0] == kLongReportId)
        return TakeChunk(write, state);
    // Anything else in the middle of a long report means its remaining chunks were lost.
    next_chunk_ = 0;
    if (auto refusal = CheckReport(write))
        return Refuse(*refusal);
    ApplyReport(write, state);
    return {Verdict::Taken, {}};
}

DecodedWrite WireDecoder::TakeChunk(std::span<const std::uint8_t> chunk, MouseState& state)
{
    const int expected = next_chunk_;
    // Cleared ahead of the checks, so a refusal below drops the long report under way. If chunk 2
    // arrives after chunk 0 it is refused, and a chunk 1 sent next is refused too, because 0 is
    // expected by then.
    next_chunk_ = 0;
    if (chunk.size() != kChunkSize)
        return Refuse("chunk of " + std::to_string(chunk.size()) + " bytes, expected " +
                      std::to_string(kChunkSize));
    const int index = chunk[kChunkIndexAt];
    if (index >= kChunkCount)
        return Refuse("chunk index " + std::to_string(index));
    // Chunk 0 always starts a long report afresh: the sender repeats whole passes.
    if (index != 0 && index != expected)
        return Refuse("chunk " + std::to_string(index) + " out of order, expected " +
                      std::to_string(expected));
    if (index != 0 && chunk[kChunkSelectorAt] != long_report_[kLongReportSelectorAt])
        return Refuse("chunk " + std::to_string(index) + " for another button than chunk 0");
    const std::uint8_t packet_length = ChunkLength(wire_, index);
    if (chunk[kChunkLengthAt] != packet_length)
        return Refuse("chunk " + std::to_string(index) + " packet length " +
                      std::to_string(chunk[kChunkLengthAt]) + ", expected " +
                      std::to_string(packet_length));

    if (index == 0) {
        // Chunk 0 wipes the earlier pass and rebuilds the header of a whole report, which
        // CheckReport needs at the end.
        long_report_.fill(0);
        long_report_[0] = kLongReportId;
        long_report_[1] = static_cast<std::uint8_t>(kLongestReport);
        long_report_[kLongReportSelectorAt] = chunk[kChunkSelectorAt];
    }
    const std::size_t body_offset = kChunkBodySize * static_cast<std::size_t>(index);
    // The second bound drops body bytes that would fall past the end of the report.
    for (std::size_t i = 0;
         i < kChunkBodySize && kLongReportBodyAt + body_offset + i < kLongestReport; ++i)
        long_report_[kLongReportBodyAt + body_offset + i] = chunk[kChunkHeaderSize + i];

    if (index < kChunkCount - 1) {
        next_chunk_ = index + 1;
        return {Verdict::Pending, {}};
    }
    const std::span<const std::uint8_t> report(long_report_.data(), kLongestReport);
    if (auto refusal = CheckReport(report))
        return Refuse(*refusal);
    ApplyReport(report, state);
    return {Verdict::Taken, {}};
}

} // namespace velmorant::virtual_mouse
