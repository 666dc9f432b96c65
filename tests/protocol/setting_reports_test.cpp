/*
 * Fixes the exact bytes of the sensor, light and power, polling and start reports, along with the
 * checksum and the DPI codes used in them. The table tests give each case a fresh default profile,
 * make one change, build the report and compare the bytes concerned, so a failure names the field
 * that moved. Most expected bytes rest on the values of DefaultProfile(); a new default there
 * changes the literals and the checksums here.
 */
#include "protocol/checksum.h"
#include "protocol/dpi_code_table.h"
#include "protocol/light_power_report.h"
#include "protocol/polling_report.h"
#include "protocol/sensor_report.h"
#include "protocol/start_report.h"
#include "tests/protocol/report_bytes.h"
#include "tests/support/new_profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmorant {
namespace {

using testing::Bytes;
using testing::DefaultProfile;
using testing::Slice;

using Edit = std::function<void(ProfileData&)>;

// Bytes [at, at + size of expected) of the report built from the default profile with one edit.
struct ByteCase {
    std::string name;
    Edit edit;
    std::size_t at;
    std::vector<std::uint8_t> expected;
};

// Read as signed, each 0xFF would count as -1 and give a sum of -300, so these bytes show the
// unsigned reading as well as the wrap past 65536.
TEST(ReportChecksum, SumsUnsignedBytesModulo65536HighByteFirst)
{
    const std::vector<std::uint8_t> bytes(300, 0xFF); // 76500 = 65536 + 0x2AD4
    EXPECT_EQ(ReportChecksum(bytes), 0x2AD4);
    std::array<std::uint8_t, 2> stored{};
    StoreChecksum(0x2AD4, stored);
    EXPECT_EQ(stored, (std::array<std::uint8_t, 2>{0x2A, 0xD4}));
}

// The builder takes no profile, so these ten bytes do not depend on any setting.
TEST(StartReport, IsFixed)
{
    EXPECT_EQ(Bytes(BuildStartReport()), (std::vector<std::uint8_t>{0x0C, 0x0A, 0x01, 0xFE, 0x01,
                                                                    0xFE, 0x00, 0x00, 0x00, 0x00}));
}

// Fine codes rise strictly, though not always by one: step 7 has code 8. Past the fine limit the
// table reuses codes, so steps 120 and 220 share code 141; in the sensor report the separate range
// flag tells them apart.
TEST(DpiCodeTable, FineStepsRiseAndCoarseStepsRepeatTheCodeOfStepMinus100)
{
    for (int step = 1; step <= kFineDpiStepLimit; ++step)
        EXPECT_LT(kDpiCodes[step - 1], kDpiCodes[step]) << "step " << step;
    for (int step = kFineDpiStepLimit + 1; step <= kMaxDpiStep; ++step)
        EXPECT_EQ(kDpiCodes[step], kDpiCodes[step - 100]) << "step " << step;
    EXPECT_EQ(kDpiCodes[0], 0);
    EXPECT_EQ(kDpiCodes[7], 8); // the first step the codes skip a value
    EXPECT_EQ(kDpiCodes[200], 235);
    EXPECT_EQ(kDpiCodes[220], 141);
}

// The second byte, 0x38, equals the 56 bytes of the report. The checksum covers the bytes from
// offset 3 up to the checksum itself and leaves out the first three: 64 for the switches and stage
// mask, 444 for the codes, 1 for the range flag, 2 for the stage, 3379 for the colours and 1 for
// the byte after them make 3891.
TEST(SensorReport, DefaultProfile)
{
    const auto profile = DefaultProfile();
    // clang-format off
    EXPECT_EQ(Bytes(BuildSensorReport(*profile)),
              (std::vector<std::uint8_t>{
                  0x04, 0x38, 0x01,
                  0x00,                                     // angle_snap
                  0x01,                                     // ripple_control
                  0x3F,                                     // stages 1..6 enabled
                  0x00, 0x00,
                  18, 37, 56, 75, 117, 141, 0, 0,           // DPI codes of steps 16..220
                  0, 0, 0, 0, 0, 1, 0, 0,                   // step 220 is above 200
                  0x02,                                     // dpi_stage 1, counted from 1
                  255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0,
                  0, 255, 255, 255, 0, 255, 255, 64, 0, 255, 255, 255,
                  0x01,
                  0x0F, 0x33,                               // checksum 3891
                  0x00, 0x00, 0x00, 0x00}));
    // clang-format on
}

TEST(SensorReport, FieldsAndStepEdges)
{
    // Offsets count from 0: 5 is the stage mask, 8 to 15 the codes, 16 to 23 the range flags, 24
    // the current stage, 25 to 48 the colours and 50 the checksum. A step is cut to its low byte
    // before it is limited to 220: 272 becomes 16 and gets code 18, while 512 becomes 0 and gets
    // neither a code nor a flag, although it is above 220.
    const std::vector<ByteCase> cases = {
        {"angle snap and the checksum follow", [](ProfileData& p) { p.angle_snap = 1; }, 3, {0x01}},
        {"checksum with angle snap", [](ProfileData& p) { p.angle_snap = 1; }, 50, {0x0F, 0x34}},
        {"enabled stage without a value sets its bit only",
         [](ProfileData& p) { p.dpi_enabled[6] = 1; },
         5,
         {0x7F}},
        {"enabled stage without a value sends code 0",
         [](ProfileData& p) { p.dpi_enabled[6] = 1; },
         14,
         {0x00}},
        {"only an enabled value of exactly 1 counts",
         [](ProfileData& p) { p.dpi_enabled[0] = 2; },
         5,
         {0x3E}},
        {"step 200 is the last fine step", [](ProfileData& p) { p.dpi_x[0] = 200; }, 8, {235}},
        {"step 200 has no range flag", [](ProfileData& p) { p.dpi_x[0] = 200; }, 16, {0}},
        {"step 201 repeats the code of 101", [](ProfileData& p) { p.dpi_x[0] = 201; }, 8, {118}},
        {"step 201 sets the range flag", [](ProfileData& p) { p.dpi_x[0] = 201; }, 16, {1}},
        {"a step above 220 is sent as 220", [](ProfileData& p) { p.dpi_x[0] = 250; }, 8, {141}},
        {"a step above 220 keeps the range flag",
         [](ProfileData& p) { p.dpi_x[0] = 250; },
         16,
         {1}},
        {"only the low byte of a step counts",
         [](ProfileData& p) { p.dpi_x[1] = 256 + 16; },
         9,
         {18}},
        {"a step whose low byte is 0 is no value",
         [](ProfileData& p) { p.dpi_x[5] = 512; },
         13,
         {0}},
        {"a step whose low byte is 0 has no range flag",
         [](ProfileData& p) { p.dpi_x[5] = 512; },
         21,
         {0}},
        {"current stage counts from 1", [](ProfileData& p) { p.dpi_stage = 7; }, 24, {8}},
        {"stage colour",
         [](ProfileData& p) {
             // Three bytes per stage from offset 25 on put the colour of index 7 at 25 + 7 * 3 =
             // 46.
             p.dpi_colors[7] = Colour{1, 2, 3};
         },
         46,
         {1, 2, 3}},
    };
    for (const ByteCase& test : cases) {
        // A new profile per case keeps one edit from showing up in the next.
        auto profile = DefaultProfile();
        test.edit(*profile);
        // The expected bytes also set how many are compared, so a case can cover one byte or a
        // whole field.
        EXPECT_EQ(Slice(BuildSensorReport(*profile), test.at, test.expected.size()), test.expected)
            << test.name;
    }
}

// Profiles that differ only in these fields must give equal reports. The whole report is compared,
// so the checksum must not pick the fields up either.
TEST(SensorReport, FieldsCompareButNotCarriedLeaveTheBytesAlone)
{
    const auto reference = DefaultProfile();
    const std::vector<std::pair<std::string, Edit>> edits = {
        {"dpi_y", [](ProfileData& p) { p.dpi_y[2] = 99; }},
        {"lift_off_distance", [](ProfileData& p) { p.lift_off_distance = 1; }},
        {"sensor_reserved_1", [](ProfileData& p) { p.sensor_reserved_1 = 5; }},
        {"sensor_reserved_2", [](ProfileData& p) { p.sensor_reserved_2 = 5; }},
        {"colour zero byte", [](ProfileData& p) { p.dpi_colors[0].zero = 9; }},
    };
    for (const auto& [name, edit] : edits) {
        auto profile = DefaultProfile();
        edit(*profile);
        EXPECT_EQ(BuildSensorReport(*profile), BuildSensorReport(*reference)) << name;
    }
}

// The checksum again starts at offset 3: 112 + 3 + 168 + 255 + 1 + 4 = 543.
TEST(LightPowerReport, DefaultProfile)
{
    const auto profile = DefaultProfile();
    // clang-format off
    EXPECT_EQ(Bytes(BuildLightPowerReport(*profile)),
              (std::vector<std::uint8_t>{
                  0x05, 0x0F, 0x01,
                  0x70,          // light_mode 7 in the high half
                  0x03,          // sleep_timer 10 high bits 0 | 9 - breath_speed 6
                  0xA8,          // sleep_timer low bits 0xA | fixed brightness 8
                  0x00, 0x00, 0xFF,
                  0x01,          // light_off_timer
                  0x04,          // key_debounce
                  0x02, 0x1F,    // checksum 543
                  0x00, 0x00}));
    // clang-format on
}

// Offsets 3 to 5 pack four settings into half bytes. A sleep_timer of 0x5A puts its 5 into the
// high half of byte 4, above the speed value 3, and its 0xA into the high half of byte 5, above
// the brightness 8, giving 0x53 and 0xA8.
TEST(LightPowerReport, Fields)
{
    const std::vector<ByteCase> cases = {
        {"effect 2 sends the fixed brightness",
         [](ProfileData& p) {
             // Brightness 15 must not show here: the low half of the third byte stays at 8, while
             // effect 9 with the same brightness gives 0xAF.
             p.light_mode = 2;
             p.brightness = 15;
         },
         3,
         {0x20, 0x03, 0xA8}},
        {"effect 9 sends the brightness",
         [](ProfileData& p) {
             p.light_mode = 9;
             p.brightness = 15;
         },
         3,
         {0x90, 0x03, 0xAF}},
        {"effect 1 sends the brightness",
         [](ProfileData& p) {
             p.light_mode = 1;
             p.brightness = 3;
         },
         3,
         {0x10, 0x03, 0xA3}},
        {"only the low 4 bits of the effect reach the mouse",
         [](ProfileData& p) { p.light_mode = 0x1F; },
         3,
         {0xF0}},
        {"sleep timer split over two high halves",
         [](ProfileData& p) { p.sleep_timer = 0x5A; },
         4,
         {0x53, 0xA8}},
        {"speed 0 is sent as 9", [](ProfileData& p) { p.breath_speed = 0; }, 4, {0x09}},
        {"a speed above 9 spills into the high half",
         [](ProfileData& p) { p.breath_speed = 12; },
         4,
         {0xFD}}, // 9 - 12 as a byte
        {"light colour",
         [](ProfileData& p) {
             p.light_color = Colour{0x12, 0x34, 0x56};
         },
         6,
         {0x12, 0x34, 0x56}},
        {"timers and debounce as low bytes",
         [](ProfileData& p) {
             // Only the low byte is sent: 0x1FF becomes 0xFF and 0x280 becomes 0x80.
             p.light_off_timer = 0x1FF;
             p.key_debounce = 0x280;
         },
         9,
         {0xFF, 0x80}},
        {"checksum",
         [](ProfileData& p) {
             p.light_off_timer = 255;
             p.key_debounce = 255;
         },
         11,
         {0x04, 0x18}}, // 543 - 1 - 4 + 255 + 255 = 1048
    };
    for (const ByteCase& test : cases) {
        auto profile = DefaultProfile();
        test.edit(*profile);
        EXPECT_EQ(Slice(BuildLightPowerReport(*profile), test.at, test.expected.size()),
                  test.expected)
            << test.name;
    }
}

// Rates 0, 1 and 3 have the codes 8, 4 and 1; rate 2 and the tested values outside 0 to 3 give
// code 2. The byte after the code is its complement, so the two add up to 0xFF, as in 0x08 + 0xF7.
TEST(PollingReport, RateCodesAndComplement)
{
    struct Case {
        int polling_rate;
        std::vector<std::uint8_t> expected;
    };
    const std::vector<Case> cases = {
        {3, {0x06, 0x09, 0x01, 0x01, 0xFE, 0x00, 0x00, 0x00, 0x00}}, // the default
        {0, {0x06, 0x09, 0x01, 0x08, 0xF7, 0x00, 0x00, 0x00, 0x00}},
        {1, {0x06, 0x09, 0x01, 0x04, 0xFB, 0x00, 0x00, 0x00, 0x00}},
        {2, {0x06, 0x09, 0x01, 0x02, 0xFD, 0x00, 0x00, 0x00, 0x00}},
        {4, {0x06, 0x09, 0x01, 0x02, 0xFD, 0x00, 0x00, 0x00, 0x00}},
        {-1, {0x06, 0x09, 0x01, 0x02, 0xFD, 0x00, 0x00, 0x00, 0x00}},
        {256 + 1,
         {0x06, 0x09, 0x01, 0x02, 0xFD, 0x00, 0x00, 0x00, 0x00}}, // whole value, not low byte
    };
    for (const Case& test : cases) {
        auto profile = DefaultProfile();
        // For 257 a lookup by low byte would find rate 1 and send 0x04; the expected 0x02 shows
        // that the whole value is compared.
        profile->polling_rate = test.polling_rate;
        EXPECT_EQ(Bytes(BuildPollingReport(*profile)), test.expected) << test.polling_rate;
    }
}

} // namespace
} // namespace velmorant
