#include "protocol/long_report_chunks.h"

#include "protocol/report.h"

#include <algorithm>

namespace velmorant {
namespace {

constexpr std::size_t kSelectorAt = 2;
constexpr std::size_t kBodyAt = 3;
constexpr std::size_t kBodyLength = 128;
constexpr std::size_t kChunkHeader = 4;
constexpr std::size_t kChunkBody = kChunkSize - kChunkHeader;
constexpr std::uint8_t kFullChunkLength = 0x40;
// Over 2.4 GHz the last chunk announces only its header and the 8 body bytes it carries.
constexpr std::uint8_t kReceiverLastChunkLength = 0x0C;

static_assert(kChunkCount * kChunkBody >= kBodyLength);
static_assert(kChunkHeader + (kBodyLength - (kChunkCount - 1) * kChunkBody) ==
              kReceiverLastChunkLength);

} // namespace

std::array<Chunk, kChunkCount> ChunkLongReport(std::span<const std::uint8_t> report, Wire wire)
{
    // The body is padded with zeros to fill all chunks; a short buffer is padded the same way
    // instead of being read past its end.
    std::array<std::uint8_t, kChunkCount * kChunkBody> body{};
    if (report.size() > kBodyAt) {
        const std::size_t present = std::min(report.size() - kBodyAt, kBodyLength);
        std::copy_n(report.begin() + kBodyAt, present, body.begin());
    }
    const std::uint8_t selector = report.size() > kSelectorAt ? report[kSelectorAt] : 0;

    std::array<Chunk, kChunkCount> chunks{};
    for (int k = 0; k < kChunkCount; ++k) {
        Chunk& chunk = chunks[static_cast<std::size_t>(k)];
        const bool last = k == kChunkCount - 1;
        chunk[0] = kLongReportId;
        chunk[1] = wire == Wire::Receiver && last ? kReceiverLastChunkLength : kFullChunkLength;
        chunk[2] = selector;
        chunk[3] = static_cast<std::uint8_t>(k);
        std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(k * kChunkBody), kChunkBody,
                    chunk.begin() + kChunkHeader);
    }
    return chunks;
}

} // namespace velmorant
