#include "tools/virtual-mouse/report_decoder.h"

#include "tools/virtual-mouse/report_check.h"

namespace velmorant::virtual_mouse {
namespace {

// Chunk header
constexpr std::size_t kPacketLengthByte = 1;
constexpr std::size_t kSelectorByte = 2;
constexpr std::size_t kChunkIndexByte = 3;
constexpr std::size_t kChunkHeaderSize = 4;
constexpr std::size_t kChunkBodySize = kChunkSize - kChunkHeaderSize;
constexpr std::uint8_t kFullPacket = 0x40;
// Over the receiver the last chunk counts only its header and the 8 body bytes it carries.
constexpr std::uint8_t kShortLastPacket = 0x0C;
// The long report's body starts at byte 3 and is 128 bytes.
constexpr std::size_t kLongReportBodyStart = 3;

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
    next_chunk_ = 0;
    if (chunk.size() != kChunkSize)
        return Refuse("chunk of " + std::to_string(chunk.size()) + " bytes, expected " +
                      std::to_string(kChunkSize));
    const int index = chunk[kChunkIndexByte];
    if (index >= kChunkCount)
        return Refuse("chunk index " + std::to_string(index));
    // Chunk 0 always starts a long report afresh: the sender repeats whole passes.
    if (index != 0 && index != expected)
        return Refuse("chunk " + std::to_string(index) + " out of order, expected " + std::to_string(expected));
    if (index != 0 && chunk[kSelectorByte] != long_report_[kSelectorByte])
        return Refuse("chunk " + std::to_string(index) + " for another button than chunk 0");
    const bool short_last = wire_ == Wire::Receiver && index == kChunkCount - 1;
    const std::uint8_t packet_length = short_last ? kShortLastPacket : kFullPacket;
    if (chunk[kPacketLengthByte] != packet_length)
        return Refuse("chunk " + std::to_string(index) + " packet length " + std::to_string(chunk[kPacketLengthByte]) +
                      ", expected " + std::to_string(packet_length));

    if (index == 0) {
        long_report_.fill(0);
        long_report_[0] = kLongReportId;
        long_report_[1] = static_cast<std::uint8_t>(kLongestReport);
        long_report_[kSelectorByte] = chunk[kSelectorByte];
    }
    const std::size_t body_offset = kChunkBodySize * static_cast<std::size_t>(index);
    for (std::size_t i = 0; i < kChunkBodySize && kLongReportBodyStart + body_offset + i < kLongestReport; ++i)
        long_report_[kLongReportBodyStart + body_offset + i] = chunk[kChunkHeaderSize + i];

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
