#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmorant {

enum class Wire { Cable, Receiver };

inline constexpr std::size_t kChunkSize = 64;
inline constexpr int kChunkCount = 3;
using Chunk = std::array<std::uint8_t, kChunkSize>;

// The long report (id 9, 131 bytes) cut into the three 64-byte packets that go on the wire.
std::array<Chunk, kChunkCount> ChunkLongReport(std::span<const std::uint8_t> report, Wire wire);

} // namespace velmorant
