#pragma once

#include "protocol/report.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmorant {

enum class Wire { Cable, Receiver };

inline constexpr std::size_t kChunkSize = 64;
inline constexpr int kChunkCount = 3;
using Chunk = std::array<std::uint8_t, kChunkSize>;

// The long report: its selector (the button), then the body that the chunks carry.
inline constexpr std::size_t kLongReportSelectorAt = 2;
inline constexpr std::size_t kLongReportBodyAt = 3;
inline constexpr std::size_t kLongReportBodyLength = 128;

// A chunk: kind, packet length, selector and chunk index, then its share of the body.
inline constexpr std::size_t kChunkLengthAt = 1;
inline constexpr std::size_t kChunkSelectorAt = 2;
inline constexpr std::size_t kChunkIndexAt = 3;
inline constexpr std::size_t kChunkHeaderSize = 4;
inline constexpr std::size_t kChunkBodySize = kChunkSize - kChunkHeaderSize;
inline constexpr std::uint8_t kFullChunkLength = 0x40;
// Over 2.4 GHz the last chunk announces only its header and the 8 body bytes it carries.
inline constexpr std::uint8_t kReceiverLastChunkLength = 0x0C;

static_assert(kLongReportBodyAt + kLongReportBodyLength == kLongestReport);
static_assert(kChunkCount * kChunkBodySize >= kLongReportBodyLength);
static_assert(kChunkHeaderSize + (kLongReportBodyLength - (kChunkCount - 1) * kChunkBodySize) ==
              kReceiverLastChunkLength);

// The packet length that chunk `index` announces on this wire.
constexpr std::uint8_t ChunkLength(Wire wire, int index)
{
    return wire == Wire::Receiver && index == kChunkCount - 1 ? kReceiverLastChunkLength
                                                              : kFullChunkLength;
}

// The long report (id 9, 131 bytes) cut into the three 64-byte packets that go on the wire.
std::array<Chunk, kChunkCount> ChunkLongReport(std::span<const std::uint8_t> report, Wire wire);

} // namespace velmorant
