/*
 * Checks the values a profile gets from a full reset, from a reset of the DPI stages alone and
 * from being newly made, and also the byte layout of the block and the colour conversions. The
 * reset tests first fill the whole block with a marker byte. A field the reset forgets then keeps
 * the marker and fails its check, while a field it must leave alone is recognised by the same
 * marker.
 */
#include "profile/button_function.h"
#include "profile/profile_defaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace velmorant {
namespace {

// Overwrites every byte of the block, the gaps between fields included, which only works because
// the block is plain data that owns nothing.
std::unique_ptr<ProfileData> FilledWith(std::uint8_t byte)
{
    auto profile = std::make_unique<ProfileData>();
    std::memset(profile.get(), byte, sizeof(ProfileData));
    return profile;
}

TEST(ProfileDefaults, ResetKeepsNameAndMoveModeAndSetsEveryOtherField)
{
    auto profile = FilledWith(0xAB);
    // These two are set after the fill and must come through the reset. A move mode of 1 differs
    // both from the marker and from the 0 of a new profile.
    profile->profile_name.set(u"Mine");
    profile->move_mode = 1;
    ResetProfile(*profile);

    EXPECT_EQ(profile->profile_name.text(), u"Mine");
    EXPECT_EQ(profile->move_mode, 1);
    EXPECT_TRUE(profile->reserved_text_1.empty());
    EXPECT_EQ(profile->reserved_value_1, 420);
    EXPECT_EQ(profile->reserved_value_2, 3);
    EXPECT_EQ(profile->reserved_value_3, 6);
    EXPECT_EQ(profile->reserved_value_4, 1);
    EXPECT_EQ(profile->reserved_byte_2, 1);
    // These are step values, not DPI: 16 stands for 800 and 220 for 12000. The last two stages
    // hold 0 and are switched off, hence the test for k < 6 below.
    const int dpi[] = {16, 32, 48, 64, 100, 220, 0, 0};
    for (int k = 0; k < kDpiStages; ++k) {
        EXPECT_EQ(profile->dpi_x[k], dpi[k]);
        EXPECT_EQ(profile->dpi_y[k], dpi[k]);
        EXPECT_EQ(profile->dpi_enabled[k], k < 6 ? 1 : 0);
    }
    EXPECT_EQ(profile->brightness, 8);
    EXPECT_EQ(profile->breath_speed, 6);
    EXPECT_EQ(profile->sleep_timer, 10);
    EXPECT_EQ(profile->light_off_timer, 1);
    EXPECT_EQ(profile->dpi_stage, 1);
    EXPECT_EQ(profile->polling_rate, 3);
    EXPECT_EQ(profile->ripple_control, 1);
    EXPECT_EQ(profile->angle_snap, 0);
    EXPECT_EQ(profile->light_mode, 7);
    EXPECT_EQ(profile->light_mode_ble, 3);
    EXPECT_EQ(profile->key_debounce, 4);
    EXPECT_EQ(profile->light_color, (Colour{0, 0, 255}));
    EXPECT_EQ(profile->dpi_colors[6], (Colour{255, 64, 0}));
    EXPECT_EQ(profile->spare_colors[7], (Colour{255, 128, 0}));
    // The zero gaps are left as they were.
    EXPECT_EQ(profile->zero_2216[0], 0xAB);
    EXPECT_EQ(profile->zero_2236[7], 0xAB);
}

TEST(ProfileDefaults, ResetWritesEveryByteButTheNameMoveModeAndTheGaps)
{
    // Whatever the block held before, the reset leaves the same bytes outside what it keeps.
    auto dirty = FilledWith(0xAB);
    auto clean = FilledWith(0x00);
    for (ProfileData* profile : {dirty.get(), clean.get()}) {
        profile->profile_name.set(u"Mine");
        profile->move_mode = 1;
        ResetProfile(*profile);
    }
    // The reset leaves the gaps alone, so they still differ, 0xAB against 0x00. They are made
    // equal first, so that any other difference found by the compare is a byte the reset did not
    // write.
    std::memcpy(dirty->zero_2216, clean->zero_2216, sizeof clean->zero_2216);
    std::memcpy(dirty->zero_2236, clean->zero_2236, sizeof clean->zero_2236);
    // The compare takes in the whole name field, so setting a name must also leave the same units
    // after its terminator, whatever stood there before.
    EXPECT_EQ(std::memcmp(dirty.get(), clean.get(), sizeof(ProfileData)), 0);

    EXPECT_TRUE(clean->reserved_text_2.empty());
    EXPECT_EQ(clean->reserved_byte_1, 0);
    EXPECT_EQ(clean->sensor_reserved_1, 0);
    EXPECT_EQ(clean->lift_off_distance, 0);
    EXPECT_EQ(clean->sensor_reserved_2, 0);
    const Colour dpi_colors[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},  {255, 255, 0},
                                 {0, 255, 255}, {255, 0, 255}, {255, 64, 0}, {255, 255, 255}};
    const Colour spare_colors[] = {{255, 0, 0},   {0, 255, 0},     {0, 0, 255},     {255, 0, 255},
                                   {255, 255, 0}, {255, 255, 255}, {255, 255, 255}, {255, 128, 0}};
    for (int k = 0; k < kDpiStages; ++k) {
        EXPECT_EQ(clean->dpi_colors[k], dpi_colors[k]) << "stage " << k;
        EXPECT_EQ(clean->spare_colors[k], spare_colors[k]) << "spare " << k;
    }
}

TEST(ProfileDefaults, ResetButtonsFollowTheDefaultTable)
{
    auto profile = FilledWith(0xCD);
    ResetProfile(*profile);
    // One code for each of the 18 used entries, in the order of their index. Entries 16 and 17
    // hold 11 and 12, after a run of zeros from 8 to 15.
    const std::uint8_t codes[] = {1, 2, 3, 6, 57, 0, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 11, 12};
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonEntry& entry = profile->buttons[i];
        EXPECT_EQ(entry.button_index, i);
        EXPECT_EQ(entry.function_code, codes[i]) << "entry " << i;
        EXPECT_EQ(entry.macro_index, -1);
        EXPECT_EQ(entry.reserved_index, -1);
        EXPECT_EQ(entry.reserved_word, 562);
        EXPECT_EQ(entry.macro_event_count, 0);
        EXPECT_TRUE(entry.macro_name.empty());
    }
    // The entries after the used ones are read as raw bytes, so padding and every field count. The
    // assertion ends the test at the first byte that is not zero instead of reporting thousands.
    const auto* unused = reinterpret_cast<const std::uint8_t*>(&profile->buttons[kButtonCount]);
    const std::size_t unused_size = (kButtonEntries - kButtonCount) * sizeof(ButtonEntry);
    for (std::size_t i = 0; i < unused_size; ++i)
        ASSERT_EQ(unused[i], 0) << "byte " << i << " of entries 18..23";
}

TEST(ProfileDefaults, NewProfileIsZeroFilledResetAndNamed)
{
    auto profile = FilledWith(0xEE);
    MakeNewProfile(*profile, u"Profile1");
    EXPECT_EQ(profile->profile_name.text(), u"Profile1");
    // A reset alone would leave the move mode and the gaps at 0xEE. Zeros here show that the block
    // is cleared before it is reset and named.
    EXPECT_EQ(profile->move_mode, 0);
    EXPECT_EQ(profile->zero_2216[3], 0);
}

TEST(ProfileDefaults, DpiResetTouchesOnlyTheStages)
{
    ProfileData profile{};
    MakeNewProfile(profile, u"p");
    for (int k = 0; k < kDpiStages; ++k) {
        profile.dpi_x[k] = 7;
        profile.dpi_enabled[k] = 0;
        profile.dpi_colors[k] = {1, 2, 3};
    }
    // The current stage belongs to the DPI reset and returns to 1. Brightness gets a value other
    // than its default of 8, so a reset that went too far would show.
    profile.dpi_stage = 5;
    profile.brightness = 3;
    ResetDpi(profile);
    EXPECT_EQ(profile.dpi_stage, 1);
    EXPECT_EQ(profile.dpi_x[5], 220);
    EXPECT_EQ(profile.dpi_enabled[0], 1);
    EXPECT_EQ(profile.dpi_colors[0], (Colour{255, 0, 0}));
    EXPECT_EQ(profile.brightness, 3);
}

TEST(ProfileData, FieldsAreLittleEndianBytes)
{
    ProfileData profile{};
    profile.dpi_x[0] = 0x01020304;
    profile.buttons[0].reserved_word = 562;
    // The block goes to disk byte for byte, so these offsets are part of the file format: 2244 is
    // the first horizontal DPI value and 2464 the first button entry. 562 is 0x0232, stored as
    // 0x32 and then 0x02.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&profile);
    EXPECT_EQ(bytes[2244], 0x04);
    EXPECT_EQ(bytes[2247], 0x01);
    EXPECT_EQ(bytes[2464 + 8], 562 & 0xFF);
    EXPECT_EQ(bytes[2464 + 9], 562 >> 8);
}

TEST(Colour, StoredValueIsRgbZero)
{
    // 16639 is 0x40FF. Red is the low byte, 255, green the next, 0x40 or 64, and blue is 0. The
    // ARGB form puts red above green and blue and sets the top byte to 0xFF.
    EXPECT_EQ(Colour::FromColorRef(16639), (Colour{255, 64, 0}));
    EXPECT_EQ((Colour{255, 64, 0}).ToArgb(), 0xFFFF4000u);
    EXPECT_EQ(Colour::FromArgb(0xFFFF4000u), (Colour{255, 64, 0}));
}

} // namespace
} // namespace velmorant
