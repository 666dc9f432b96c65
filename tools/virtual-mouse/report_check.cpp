/*
 * Decides whether a raw report is well formed and, if not, returns the reason as text; nullopt
 * means it can be applied. The checks run from general to specific, and each relies on those
 * before it: kind, exact length, length byte, selector or button, checksum, then the rules of
 * single kinds. Passing them is what lets ApplyReport index the bytes without tests of its own.
 */
#include "tools/virtual-mouse/report_check.h"

#include "protocol/checksum.h"
#include "protocol/report.h"
#include "tools/virtual-mouse/mouse_state.h"

#include <cstdio>

namespace velmorant::virtual_mouse {
namespace {

struct ReportLayout {
    std::uint8_t kind;
    std::size_t length;
    std::size_t checksum_at; // the checksum sums bytes 3 up to here; 0 when the kind has none
};

// The checksum need not come last: in the sensor report it takes bytes 50 and 51 of 56, and the
// bytes after it are not compared with anything.
constexpr ReportLayout kLayouts[] = {
    {kStartReport, 10, 0},  {kSensorReport, 56, 50}, {kLightPowerReport, 15, 11},
    {kPollingReport, 9, 0}, {kButtonReport, 59, 57}, {kMacroReport, 131, 129},
};

constexpr std::size_t kFirstSummedByte = 3;
constexpr std::size_t kMacroUnitCountByte = 28;

// Writes at least two digits. The buffer fits the 16-bit values passed here, as "0xFFFF" needs
// seven characters with its terminator.
std::string Hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof(text), "0x%02X", value);
    return text;
}

} // namespace

std::optional<std::string> CheckReport(std::span<const std::uint8_t> report)
{
    if (report.size() < 3)
        return "report of " + std::to_string(report.size()) + " bytes is too short";
    const ReportLayout* layout = nullptr;
    for (const ReportLayout& candidate : kLayouts) {
        if (candidate.kind == report[0])
            layout = &candidate;
    }
    if (layout == nullptr)
        return "unknown report kind " + Hex(report[0]);
    // Once the length is exact, the fixed offsets used below and in ApplyReport lie inside the
    // report.
    if (report.size() != layout->length)
        return "kind " + Hex(layout->kind) + " is " + std::to_string(layout->length) +
               " bytes, got " + std::to_string(report.size());
    if (report[1] != layout->length)
        return "length byte " + Hex(report[1]) + " of kind " + Hex(layout->kind);

    if (layout->kind == kMacroReport) {
        // In a macro report byte 2 holds the button, 1 to 18; the other kinds need 0x01 there.
        if (report[2] < 1 || report[2] > kButtonCount)
            return "macro report for button " + std::to_string(report[2]);
    } else if (report[2] != 0x01) {
        return "selector " + Hex(report[2]) + " of kind " + Hex(layout->kind);
    }

    if (layout->checksum_at != 0) {
        const std::size_t at = layout->checksum_at;
        const std::uint16_t expected =
            ReportChecksum(report.subspan(kFirstSummedByte, at - kFirstSummedByte));
        // The high byte is stored first, so 12 34 reads as 0x1234. For a sensor report the sum
        // covers bytes 3 to 49.
        const std::uint16_t stored = static_cast<std::uint16_t>((report[at] << 8) | report[at + 1]);
        if (stored != expected)
            return "checksum " + Hex(stored) + " of kind " + Hex(layout->kind) + ", expected " +
                   Hex(expected);
    }
    // ~ works on an int, so without the cast ~0x04 would be -5 and match no byte; with it the
    // expected value is 0xFB.
    if (layout->kind == kPollingReport && report[4] != static_cast<std::uint8_t>(~report[3]))
        return "polling byte 4 " + Hex(report[4]) + " is not the complement of " + Hex(report[3]);
    // A higher count would make ApplyMacro read checksum bytes as units and then run past the
    // report's end.
    if (layout->kind == kMacroReport && report[kMacroUnitCountByte] > kMacroUnitCapacity)
        return "macro of " + std::to_string(report[kMacroUnitCountByte]) + " units, room for " +
               std::to_string(kMacroUnitCapacity);
    return std::nullopt;
}

} // namespace velmorant::virtual_mouse
