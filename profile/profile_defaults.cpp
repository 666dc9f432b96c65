/*
 * Fills profile blocks with default settings. MakeNewProfile clears a block, runs ResetProfile on
 * it and then writes the name; ResetProfile in turn calls ResetDpi, which can also be used alone.
 * The values come from the constant tables at the top and from literals, the button functions from
 * kDefaultButtonFunctions.
 */
#include "profile/profile_defaults.h"

#include "profile/button_function.h"

#include <array>
#include <cstring>

namespace velmorant {
namespace {

// As step values, 16, 32, 48, 64, 100 and 220 are 800, 1600, 2400, 3200, 5000 and 12000 DPI. The
// last two stages have no step and start switched off; SwitchDpiStage gives them one when they are
// turned on.
constexpr std::array<int, kDpiStages> kDefaultDpiSteps = {16, 32, 48, 64, 100, 220, 0, 0};
constexpr std::array<int, kDpiStages> kDefaultDpiEnabled = {1, 1, 1, 1, 1, 1, 0, 0};
constexpr std::array<Colour, kDpiStages> kDefaultDpiColors = {{
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {255, 255, 0},
    {0, 255, 255},
    {255, 0, 255},
    {255, 64, 0},
    {255, 255, 255},
}};
constexpr std::array<Colour, kDpiStages> kDefaultSpareColors = {{
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
    {255, 255, 255},
    {255, 128, 0},
}};
constexpr std::uint16_t kDefaultReservedWord = 562;

} // namespace

void ResetDpi(ProfileData& profile)
{
    // Index 1 is the second stage, 1600 DPI, which the table below switches on.
    profile.dpi_stage = 1;
    for (int k = 0; k < kDpiStages; ++k) {
        profile.dpi_x[k] = kDefaultDpiSteps[k];
        profile.dpi_y[k] = kDefaultDpiSteps[k];
        profile.dpi_enabled[k] = kDefaultDpiEnabled[k];
        profile.dpi_colors[k] = kDefaultDpiColors[k];
    }
}

void ResetProfile(ProfileData& profile)
{
    profile.reserved_text_1.set(u"");
    profile.reserved_text_2.set(u"");
    profile.reserved_value_1 = 420;
    profile.reserved_value_2 = 3;
    profile.reserved_byte_1 = 0;
    std::memset(profile.zero_2209, 0, sizeof profile.zero_2209);
    profile.reserved_value_3 = 6;
    profile.sensor_reserved_1 = 0;
    profile.lift_off_distance = 0;
    profile.sensor_reserved_2 = 0;
    ResetDpi(profile);
    profile.brightness = 8;
    profile.breath_speed = 6;
    profile.sleep_timer = 10;
    profile.light_off_timer = 1;
    profile.polling_rate = 3;
    profile.ripple_control = 1;
    profile.angle_snap = 0;
    profile.reserved_value_4 = 1;
    profile.light_mode = 7;
    profile.light_mode_ble = 3;
    profile.reserved_byte_2 = 1;
    std::memset(profile.zero_2389, 0, sizeof profile.zero_2389);
    profile.key_debounce = 4;
    profile.light_color = {0, 0, 255};
    for (int k = 0; k < kDpiStages; ++k)
        profile.spare_colors[k] = kDefaultSpareColors[k];

    // Clears all 24 entries, macro copies included; the loop then fills just the first 18, so
    // entries 18..23 stay zero.
    std::memset(&profile.buttons, 0, sizeof profile.buttons);
    for (int i = 0; i < kButtonCount; ++i) {
        ButtonEntry& entry = profile.buttons[i];
        entry.button_index = static_cast<std::uint8_t>(i);
        entry.function_code = Code(kDefaultButtonFunctions[i]);
        entry.function_param = 0;
        entry.macro_index = -1;
        entry.reserved_index = -1;
        entry.reserved_word = kDefaultReservedWord;
    }
}

void MakeNewProfile(ProfileData& profile, std::u16string_view name)
{
    // Has to come first: ResetProfile does not write profile_name, move_mode, zero_2216 or
    // zero_2236, which would otherwise keep whatever the memory held.
    std::memset(&profile, 0, sizeof profile);
    ResetProfile(profile);
    profile.profile_name.set(name);
}

} // namespace velmorant
