#pragma once

#include "protocol/long_report_chunks.h"
#include "protocol/report.h"
#include "tools/virtual-mouse/mouse_state.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace velmorant::virtual_mouse {

enum class Verdict {
    Taken, // a whole report, checked and kept in the state
    Pending, // a chunk of the long report, more to come
    Refused,
};

struct DecodedWrite {
    Verdict verdict = Verdict::Refused;
    std::string refusal;
};

// The writes of one wire as the mouse takes them: short reports whole, the long report as its
// three chunks in order, each with the packet length that wire uses.
class WireDecoder {
public:
    explicit WireDecoder(Wire wire) : wire_(wire) {}

    DecodedWrite Take(std::span<const std::uint8_t> write, MouseState& state);

private:
    DecodedWrite TakeChunk(std::span<const std::uint8_t> chunk, MouseState& state);

    Wire wire_;
    std::array<std::uint8_t, kLongestReport> long_report_{};
    int next_chunk_ = 0; // 0 when no long report is under way
};

} // namespace velmorant::virtual_mouse
