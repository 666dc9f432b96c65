/*
 * Checks how BuildMacroReport turns a macro entry into a 131-byte report. The header holds the
 * button number and repeat settings, byte 28 the number of units, bytes 29 to 128 up to 50
 * two-byte units, and the last two bytes the checksum. A step takes one unit for its key, and a
 * delay above 1270 ms adds a second that counts steps of 200 ms. The tests follow the rounding and
 * then the limits on steps, long delays and units.
 */
#include "profile/button_function.h"
#include "protocol/macro_report.h"
#include "tests/protocol/report_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmorant {
namespace {

using testing::Bytes;
using testing::Slice;

constexpr std::uint8_t kUsageA = 0x04;

// The delay comes first and the rest has defaults, so a case can give just a delay and get a press
// of one key. MacroEvent has a different order, with the key first.
struct Step {
    std::uint16_t delay_ms;
    std::uint8_t action = kMacroPressed;
    std::uint8_t key_code = kUsageA;
};

// A macro entry on its own allocation, so that reading past its steps is caught.
std::unique_ptr<ButtonEntry> MacroEntry(const std::vector<Step>& steps)
{
    auto entry = std::make_unique<ButtonEntry>();
    entry->function_code = Code(ButtonFunction::Macro);
    entry->macro_event_count = static_cast<std::uint16_t>(steps.size());
    // Writes one event per step without a check, so callers must not pass more than
    // kMaxMacroEvents.
    for (std::size_t k = 0; k < steps.size(); ++k)
        entry->macro_events[k] = MacroEvent{steps[k].key_code, steps[k].action, steps[k].delay_ms};
    return entry;
}

std::vector<Step> Repeated(int count, Step step)
{
    return std::vector<Step>(static_cast<std::size_t>(count), step);
}

TEST(MacroReport, TwoStepsWholeReport)
{
    const auto entry = MacroEntry({{100, kMacroPressed}, {0, kMacroReleased}});
    // Starts as zeros, so the comparison also proves that the bytes not set here stay zero.
    std::vector<std::uint8_t> expected(131, 0);
    expected[0] = 0x09;
    expected[1] = 0x83;
    expected[2] = 3; // button number
    expected[7] = 1; // repeat count 0 is sent as 1
    expected[28] = 2; // units
    expected[29] = 0x0B; // 100 ms = 10 tens | press flag
    expected[30] = kUsageA;
    expected[31] = 0x81; // 0 ms counts as 1 ms, rounds to 0 | release flag
    expected[32] = kUsageA;
    expected[130] = 0x97; // checksum 1 + 2 + 0x0B + 4 + 0x81 + 4 = 151
    EXPECT_EQ(Bytes(BuildMacroReport(3, *entry)), expected);
}

TEST(MacroReport, Units)
{
    struct Case {
        std::string name;
        std::vector<Step> steps;
        std::vector<std::uint8_t> count_and_units; // byte 28 onwards
    };
    // A key unit's first byte is the delay in tens of milliseconds with bit 0 set, plus bit 7 for
    // a release. 35 ms rounds to 4, and 4 | 0x81 is 0x85; 34 ms rounds to 3 and gives 0x83. For
    // 65535 ms the rest of 135 rounds to 14, which becomes 0x0F, and 327 is 0x147, of which 0x47
    // is kept.
    const std::vector<Case> cases = {
        {"3000 ms: rest 0 counts as 1, then 15 × 200 ms", {{3000}}, {2, 0x01, kUsageA, 0x0F, 0x03}},
        {"1271 ms: rest 71 rounds to 7, then 6 × 200 ms", {{1271}}, {2, 0x07, kUsageA, 0x06, 0x03}},
        {"1270 ms is the longest short delay", {{1270}}, {1, 0x7F, kUsageA, 0, 0}},
        {"1270 ms released", {{1270, kMacroReleased}}, {1, 0xFF, kUsageA}},
        {"35 ms rounds half up", {{35, kMacroReleased}}, {1, 0x85, kUsageA}},
        {"34 ms rounds down", {{34, kMacroReleased}}, {1, 0x83, kUsageA}},
        {"an action other than pressed is a release", {{100, 0}}, {1, 0x8B, kUsageA}},
        {"a mouse button key",
         {{20, kMacroPressed, kMacroLeftButton}},
         {1, 0x03, kMacroLeftButton}},
        // Rest 135 ms; 327 × 200 ms has the low byte 71.
        {"65535 ms: the long unit's low byte", {{65535}}, {2, 0x0F, kUsageA, 0x47, 0x03}},
    };
    for (const Case& test : cases) {
        const auto entry = MacroEntry(test.steps);
        EXPECT_EQ(Slice(BuildMacroReport(1, *entry), 28, test.count_and_units.size()),
                  test.count_and_units)
            << test.name;
    }
}

TEST(MacroReport, LongDelayUnitsStopAfterTen)
{
    const auto entry = MacroEntry(Repeated(12, {2000}));
    const MacroReport report = BuildMacroReport(1, *entry);
    // 2000 ms is 10 × 200 with no rest, so the first ten steps take two units each and the last
    // two only one: 20 + 2 = 22.
    EXPECT_EQ(report[28], 22);
    std::vector<std::uint8_t> expected;
    for (int k = 0; k < 10; ++k)
        expected.insert(expected.end(), {0x01, kUsageA, 10, 0x03});
    // Steps 11 and 12 keep their key unit but lose the long delay; the zeros prove that nothing
    // follows.
    expected.insert(expected.end(), {0x01, kUsageA, 0x01, kUsageA, 0, 0});
    EXPECT_EQ(Slice(report, 29, expected.size()), expected);
}

TEST(MacroReport, UnitsBeyondFiftyAreDroppedAndTheChecksumStays)
{
    // 46 steps with 10 long delays would be 56 units: the first 50 are written.
    const auto entry = MacroEntry(Repeated(46, {2000}));
    const MacroReport report = BuildMacroReport(1, *entry);
    EXPECT_EQ(report[28], 50);
    // Units 49 and 50 fill bytes 125 to 128, right below the checksum. One unit more would
    // overwrite it.
    EXPECT_EQ(Slice(report, 125, 4), (std::vector<std::uint8_t>{0x01, kUsageA, 0x01, kUsageA}));
    // 1 (repeat count) + 50 (unit count) + 40 step units × 5 + 10 long units × 13 = 381
    EXPECT_EQ(Slice(report, 129, 2), (std::vector<std::uint8_t>{0x01, 0x7D}));
}

TEST(MacroReport, AnEventCountAbove46ReadsOnly46Steps)
{
    auto entry = MacroEntry(Repeated(kMaxMacroEvents, {100}));
    // Raised only after the entry is built, because MacroEntry would write 60 events into a
    // smaller array.
    entry->macro_event_count = 60;
    const MacroReport report = BuildMacroReport(1, *entry);
    EXPECT_EQ(report[28], 46);
    // The 46th unit is at 29 + 2 × 45 = 119, and zeros after it show that reading stopped there.
    EXPECT_EQ(Slice(report, 29 + 2 * 45, 6),
              (std::vector<std::uint8_t>{0x0B, kUsageA, 0, 0, 0, 0}));
}

TEST(MacroReport, HeaderBytes)
{
    struct Case {
        std::string name;
        std::int32_t repeat_mode;
        std::uint8_t reserved;
        std::int32_t repeat_count;
        std::vector<std::uint8_t> bytes_3_to_7;
    };
    // Only the low byte of the repeat count is sent, and a result of 0 becomes 1. 300 - 256 leaves
    // 44, while 256 leaves 0 and goes out as 1.
    const std::vector<Case> cases = {
        {"count and mode", 2, 0, 5, {2, 0, 0, 0, 5}},
        {"count 256 has low byte 0 and is sent as 1", 0, 0, 256, {0, 0, 0, 0, 1}},
        {"count as its low byte", 0, 0, 300, {0, 0, 0, 0, 44}},
        {"the reserved byte three times", 1, 7, 1, {1, 7, 7, 7, 1}},
    };
    for (const Case& test : cases) {
        // No steps are needed: the header is written for an empty macro as well.
        auto entry = MacroEntry({});
        entry->macro_repeat_mode = test.repeat_mode;
        entry->macro_reserved = test.reserved;
        entry->macro_repeat_count = test.repeat_count;
        // Starts at byte 2, so the button number 18 is checked together with the mode, the three
        // reserved bytes and the count.
        EXPECT_EQ(Slice(BuildMacroReport(18, *entry), 2, 6),
                  (std::vector<std::uint8_t>{18, test.bytes_3_to_7[0], test.bytes_3_to_7[1],
                                             test.bytes_3_to_7[2], test.bytes_3_to_7[3],
                                             test.bytes_3_to_7[4]}))
            << test.name;
    }
}

} // namespace
} // namespace velmorant
