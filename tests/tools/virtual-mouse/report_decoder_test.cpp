/*
 * Feeds hand-built reports to the wire decoder and checks its verdict on each write and what ends
 * up in the mouse state. Short reports are decided in one write; a macro report is cut into three
 * chunks, which stay pending until the last one completes it. The helpers build sound reports and
 * then damage a single property, so that a refusal can be traced to that property. The decoder
 * remembers the chunks collected so far, which makes the order of the writes part of what is
 * tested.
 */
#include "protocol/checksum.h"
#include "protocol/long_report_chunks.h"
#include "tools/virtual-mouse/report_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmorant::virtual_mouse {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The reports of the default profile, written out byte by byte.
const Bytes kStartReport = {0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0x00, 0x00, 0x00, 0x00};
// Byte 1 is the total length, 0x0F for 15 bytes. The eight bytes from index 3 are the payload, and
// their sum 112 + 3 + 168 + 255 + 1 + 4 = 543 stands behind them as 0x02 0x1F, high byte first.
const Bytes kLightPowerReport = {0x05, 0x0F, 0x01, 0x70, 0x03, 0xA8, 0x00, 0x00,
                                 0xFF, 0x01, 0x04, 0x02, 0x1F, 0x00, 0x00};
// Protected by a complement instead of a sum: byte 4 is byte 3 with its bits inverted, so 0x01
// goes with 0xFE.
const Bytes kPollingReport = {0x06, 0x09, 0x01, 0x01, 0xFE, 0x00, 0x00, 0x00, 0x00};

Bytes SensorReport()
{
    // The head fills 52 of the 56 bytes; the last four stay zero but still count in the length
    // byte 0x38.
    Bytes report(56, 0);
    // clang-format off
    const Bytes head = {0x04, 0x38, 0x01, 0x00, 0x01, 0x3F, 0x00, 0x00,
                        18,   37,   56,   75,   117,  141,  0,    0,     // DPI codes
                        0,    0,    0,    0,    0,    1,    0,    0,     // range flags
                        2,                                              // current stage
                        255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0,   // colours
                        0, 255, 255, 255, 0, 255, 255, 64, 0, 255, 255, 255,
                        0x01, 0x0F, 0x33};                              // checksum 3891
    // clang-format on
    std::copy(head.begin(), head.end(), report.begin());
    return report;
}

Bytes ButtonReport()
{
    // One code per button, the first byte of its three; the other two stay zero. The codes add up
    // to 121, the checksum stored below.
    const std::uint8_t first_codes[] = {0x02, 0x03, 0x04, 0x0D, 0x3C, 0x01, 0x06, 0x05, 0x01,
                                        0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x09, 0x0A};
    Bytes report(59, 0);
    report[0] = 0x08;
    report[1] = 0x3B;
    report[2] = 0x01;
    // Button 4 starts at 3 + 3 * 4 = 15, and button 17 ends at 56, just before the checksum.
    for (std::size_t button = 0; button < 18; ++button)
        report[3 + 3 * button] = first_codes[button];
    report[57] = 0x00; // checksum 121
    report[58] = 0x79;
    return report;
}

// Button 4's macro: usage 0x04 pressed for 100 ms, then released.
Bytes MacroReport(std::uint8_t button = 4, std::uint8_t unit_count = 2)
{
    Bytes report(131, 0);
    report[0] = 0x09;
    report[1] = 0x83;
    report[2] = button;
    report[3] = 1; // repeat mode
    report[7] = 3; // repeat count
    // Two-byte units start at 29 and the checksum takes 129 and 130, which leaves room for (129 -
    // 29) / 2 = 50 units. A count of 51 is therefore out of range, though the report keeps its
    // size.
    report[28] = unit_count;
    const std::uint8_t units[] = {0x0B, 0x04, 0x81, 0x04};
    std::copy(std::begin(units), std::end(units), report.begin() + 29);
    // Stored last, so that a report with an odd button or unit count still has a matching checksum
    // and is refused for that value alone.
    StoreReportChecksum(report, 3, 129);
    return report;
}

// Cuts a long report up for the given wire and copies the chunks into plain byte vectors, which
// the helpers below can then alter.
std::vector<Bytes> Chunks(const Bytes& report, Wire wire)
{
    std::vector<Bytes> chunks;
    for (const Chunk& chunk : ChunkLongReport(report, wire))
        chunks.emplace_back(chunk.begin(), chunk.end());
    return chunks;
}

// Takes its bytes by value, like the two helpers after it, so the shared constants and chunks stay
// unchanged.
Bytes With(Bytes bytes, std::size_t at, std::uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

// The count must not exceed the size, or the unsigned subtraction wraps around.
Bytes Without(Bytes bytes, std::size_t count)
{
    bytes.resize(bytes.size() - count);
    return bytes;
}

Bytes Longer(Bytes bytes)
{
    bytes.push_back(0);
    return bytes;
}

// A sequence of writes to one decoder, with the verdict expected for each at the same index.
struct Case {
    const char* name;
    Wire wire;
    std::vector<Bytes> writes;
    std::vector<Verdict> verdicts;
};

std::vector<Case> Cases()
{
    const auto cable = Chunks(MacroReport(), Wire::Cable);
    const auto receiver = Chunks(MacroReport(), Wire::Receiver);
    using enum Verdict;
    // Faults inside a macro report show up at its third chunk, when the whole report is there to
    // be checked; faults in a chunk's own header are refused at once. Chunk 0 may restart a report
    // at any time, but a short report in between is taken and drops the chunks collected so far,
    // so the chunk 2 after it is refused.
    return {
        {"start report", Wire::Cable, {kStartReport}, {Taken}},
        {"sensor report", Wire::Cable, {SensorReport()}, {Taken}},
        {"light and power report", Wire::Receiver, {kLightPowerReport}, {Taken}},
        {"polling report", Wire::Receiver, {kPollingReport}, {Taken}},
        {"button report", Wire::Cable, {ButtonReport()}, {Taken}},
        {"macro by cable", Wire::Cable, cable, {Pending, Pending, Taken}},
        {"macro by receiver", Wire::Receiver, receiver, {Pending, Pending, Taken}},
        {"a new pass restarts the long report",
         Wire::Receiver,
         {receiver[0], receiver[1], receiver[0], receiver[1], receiver[2]},
         {Pending, Pending, Pending, Pending, Taken}},

        {"unknown kind", Wire::Cable, {With(kPollingReport, 0, 0x07)}, {Refused}},
        {"too short", Wire::Cable, {{0x06, 0x09}}, {Refused}},
        {"buffer shorter than the kind", Wire::Cable, {Without(kLightPowerReport, 1)}, {Refused}},
        {"buffer longer than the kind", Wire::Cable, {Longer(kPollingReport)}, {Refused}},
        {"length byte wrong", Wire::Cable, {With(kLightPowerReport, 1, 0x0E)}, {Refused}},
        {"selector not 1", Wire::Cable, {With(SensorReport(), 2, 0x02)}, {Refused}},
        {"sensor checksum wrong", Wire::Cable, {With(SensorReport(), 51, 0x34)}, {Refused}},
        {"light checksum wrong", Wire::Receiver, {With(kLightPowerReport, 11, 0x03)}, {Refused}},
        {"payload changed under its checksum",
         Wire::Cable,
         {With(ButtonReport(), 10, 0x02)},
         {Refused}},
        {"polling complement wrong", Wire::Receiver, {With(kPollingReport, 4, 0xFD)}, {Refused}},
        {"macro checksum wrong",
         Wire::Cable,
         Chunks(With(MacroReport(), 130, 0x00), Wire::Cable),
         {Pending, Pending, Refused}},
        {"macro for button 0",
         Wire::Cable,
         Chunks(MacroReport(0), Wire::Cable),
         {Pending, Pending, Refused}},
        {"macro for button 19",
         Wire::Cable,
         Chunks(MacroReport(19), Wire::Cable),
         {Pending, Pending, Refused}},
        {"macro of 51 units",
         Wire::Cable,
         Chunks(MacroReport(4, 51), Wire::Cable),
         {Pending, Pending, Refused}},

        {"chunk 1 first", Wire::Cable, {cable[1]}, {Refused}},
        {"chunk 2 after chunk 0", Wire::Cable, {cable[0], cable[2]}, {Pending, Refused}},
        {"chunks repeated",
         Wire::Cable,
         {cable[0], cable[1], cable[1]},
         {Pending, Pending, Refused}},
        {"chunk index 3", Wire::Cable, {With(cable[0], 3, 3)}, {Refused}},
        {"chunk of 63 bytes", Wire::Cable, {Without(cable[0], 1)}, {Refused}},
        {"chunk for another button",
         Wire::Cable,
         {cable[0], With(cable[1], 2, 5)},
         {Pending, Refused}},
        {"short report between chunks",
         Wire::Cable,
         {cable[0], cable[1], kPollingReport, cable[2]},
         {Pending, Pending, Taken, Refused}},
        {"receiver's last chunk on the cable",
         Wire::Cable,
         {cable[0], cable[1], receiver[2]},
         {Pending, Pending, Refused}},
        {"cable's last chunk on the receiver",
         Wire::Receiver,
         {receiver[0], receiver[1], cable[2]},
         {Pending, Pending, Refused}},
        {"chunk 0 with the short length", Wire::Receiver, {With(receiver[0], 1, 0x0C)}, {Refused}},
    };
}

TEST(WireDecoder, ChecksEveryWrite)
{
    for (const Case& c : Cases()) {
        // A fresh decoder for each case, so that chunks left pending by one can't affect the next.
        WireDecoder decoder(c.wire);
        MouseState state;
        // The loop indexes both lists with the same i, so a row with unequal lengths must stop the
        // test here.
        ASSERT_EQ(c.writes.size(), c.verdicts.size()) << c.name;
        for (std::size_t i = 0; i < c.writes.size(); ++i) {
            const DecodedWrite decoded = decoder.Take(c.writes[i], state);
            EXPECT_EQ(decoded.verdict, c.verdicts[i])
                << c.name << ", write " << i << ": " << decoded.refusal;
            // The refusal text must be there exactly when the verdict is Refused.
            EXPECT_EQ(decoded.refusal.empty(), decoded.verdict != Verdict::Refused) << c.name;
        }
    }
}

// Sends one report of each kind that carries settings through a single decoder, then reads the
// values back from the state that all of them fill.
TEST(WireDecoder, KeepsWhatTheReportsCarry)
{
    WireDecoder decoder(Wire::Receiver);
    MouseState state;
    for (const Bytes& write : {SensorReport(), kLightPowerReport, kPollingReport, ButtonReport()})
        ASSERT_EQ(decoder.Take(write, state).verdict, Verdict::Taken);
    for (const Bytes& chunk : Chunks(MacroReport(), Wire::Receiver))
        decoder.Take(chunk, state);

    EXPECT_EQ(state.ripple_control, 1);
    EXPECT_EQ(state.stage_mask, 0x3F);
    EXPECT_EQ(state.dpi_codes, (std::array<std::uint8_t, 8>{18, 37, 56, 75, 117, 141, 0, 0}));
    EXPECT_EQ(state.range_flags, (std::array<std::uint8_t, 8>{0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(state.current_stage, 2);
    // Colours are triples from byte 25 of the sensor report, so number 6 lies at 25 + 3 * 6 = 43.
    EXPECT_EQ(state.colours[6], (Triple{255, 64, 0}));
    EXPECT_EQ(state.light_power,
              (std::array<std::uint8_t, 8>{0x70, 0x03, 0xA8, 0, 0, 0xFF, 0x01, 0x04}));
    // The effect is the upper half of the first light byte: 0x70 gives 7.
    EXPECT_EQ(LightEffect(state), 7);
    EXPECT_EQ(state.polling_code, 1);
    EXPECT_EQ(state.buttons[4], (Triple{0x3C, 0, 0}));
    EXPECT_EQ(state.buttons[17], (Triple{0x0A, 0, 0}));

    // Macro reports number the buttons from 1 and the state counts from 0, so button 4 is found at
    // index 3.
    const MacroState& macro = state.macros[3];
    EXPECT_EQ(macro.mode, 1);
    EXPECT_EQ(macro.count, 3);
    ASSERT_EQ(macro.units.size(), 2u);
    EXPECT_EQ(macro.units[0], (std::array<std::uint8_t, 2>{0x0B, 0x04}));
    EXPECT_EQ(macro.units[1], (std::array<std::uint8_t, 2>{0x81, 0x04}));
    EXPECT_TRUE(state.macros[4].units.empty());
}

TEST(WireDecoder, RefusedReportLeavesTheStateAlone)
{
    WireDecoder decoder(Wire::Cable);
    MouseState state;
    decoder.Take(kPollingReport, state);
    // The complement of 0x08 would be 0xF7, so 0xF0 gets the report refused and the earlier code 1
    // must survive.
    decoder.Take(With(With(kPollingReport, 3, 0x08), 4, 0xF0), state);
    EXPECT_EQ(state.polling_code, 1);

    // Changes the first unit after the checksum was stored, which comes out only once the last
    // chunk has arrived; nothing of the macro may have been kept by then.
    for (const Bytes& chunk : Chunks(With(MacroReport(), 29, 0x0C), Wire::Cable))
        decoder.Take(chunk, state);
    EXPECT_TRUE(state.macros[3].units.empty());
}

TEST(WireDecoder, LightEffectKeepsTheLowHalf)
{
    MouseState state;
    state.light_power[0] = 0x73;
    SetLightEffect(state, 5);
    // Only the upper four bits are replaced: 0x73 with effect 5 becomes 0x53, and the 3 stays.
    EXPECT_EQ(state.light_power[0], 0x53);
    EXPECT_EQ(LightEffect(state), 5);
}

} // namespace
} // namespace velmorant::virtual_mouse
