#include "protocol/long_report_chunks.h"

#include <algorithm>

namespace velmorant {

std::array<Chunk, kChunkCount> ChunkLongReport(std::span<const std::uint8_t> report, Wire wire)
{
    // The body is padded with zeros to fill all chunks; a short buffer is padded the same way
    // instead of being read past its end.
    std::array<std::uint8_t, kChunkCount * kChunkBodySize> body{};
    if (report.size() > kLongReportBodyAt) {
        const std::size_t present = std::min(report.size() - kLongReportBodyAt,
                                             kLongReportBodyLength);
        std::copy_n(report.begin() + kLongReportBodyAt, present, body.begin());
    }
    const std::uint8_t selector =
        report.size() > kLongReportSelectorAt ? report[kLongReportSelectorAt] : 0;

    std::array<Chunk, kChunkCount> chunks{};
    for (int k = 0; k < kChunkCount; ++k) {
        Chunk& chunk = chunks[static_cast<std::size_t>(k)];
        chunk[0] = kLongReportId;
        chunk[kChunkLengthAt] = ChunkLength(wire, k);
        chunk[kChunkSelectorAt] = selector;
        chunk[kChunkIndexAt] = static_cast<std::uint8_t>(k);
        std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(k * kChunkBodySize), kChunkBodySize,
                    chunk.begin() + kChunkHeaderSize);
    }
    return chunks;
}

} // namespace velmorant
