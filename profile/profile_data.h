/*
 * Lays out one mouse profile as a block of bytes that is the same in memory and in a file. The
 * members have alignment 1, so the compiler adds no padding and the whole struct can be read,
 * written or zeroed as raw bytes. Gaps are therefore spelled out as zero_N members, where N is the
 * byte offset inside the struct. The assertions at the end pin sizes and offsets, so a member that
 * moves stops the build instead of shifting stored data.
 */
#pragma once

#include "profile/colour.h"
#include "profile/little_endian.h"
#include "profile/macro_event.h"
#include "profile/utf16_text.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace velmorant {

inline constexpr int kButtonCount = 18; // buttons of the mouse: entries 0..17
inline constexpr int kButtonEntries = 24; // entries 18..23 stay zero
inline constexpr int kDpiStages = 8;

// One button's assignment, including a full copy of an assigned macro. The layout is part of
// the profile file format, gaps included.
struct ButtonEntry {
    // A reset writes the entry's own position in ProfileData::buttons here.
    std::uint8_t button_index;
    std::uint8_t function_code;
    std::uint8_t function_param;
    std::uint8_t shortcut_key;
    std::uint8_t zero_4[3];
    // An OR of ShortcutModifier bits: Ctrl with Alt is 1 | 4 = 5.
    std::uint8_t shortcut_modifiers;
    LeUint16 reserved_word;
    std::uint8_t zero_10[2];
    LeInt32 macro_repeat_mode;
    Utf16Text<24> macro_name;
    LeInt32 macro_repeat_count;
    // macro_events has 46 slots, so a larger count must not be used to index it.
    LeUint16 macro_event_count;
    std::uint8_t zero_70[2];
    std::uint8_t zero_72[1000];
    // A reset stores -1 here and in reserved_index for entries 0..17; the unused entries hold 0.
    LeInt32 macro_index;
    LeInt32 reserved_index;
    std::uint8_t zero_1080[4];
    std::uint8_t macro_reserved;
    std::uint8_t zero_1085[3];
    // 46 events of 4 bytes take 184 bytes: 1088 + 184 = 1272, the entry size.
    MacroEvent macro_events[kMaxMacroEvents];
};

// Bits of ButtonEntry::shortcut_modifiers.
enum ShortcutModifier : std::uint8_t {
    kModifierCtrl = 1 << 0,
    kModifierShift = 1 << 1,
    kModifierAlt = 1 << 2,
    kModifierWindows = 1 << 3,
};

// One profile: the in-memory form, a record of pro.data and the whole of a *.pro file.
struct ProfileData {
    Utf16Text<100> profile_name;
    Utf16Text<500> reserved_text_1;
    Utf16Text<500> reserved_text_2;
    LeInt32 reserved_value_1;
    LeInt32 reserved_value_2;
    std::uint8_t reserved_byte_1;
    std::uint8_t zero_2209[3];
    LeInt32 reserved_value_3;
    std::uint8_t zero_2216[8];
    LeInt32 sensor_reserved_1;
    LeInt32 lift_off_distance;
    LeInt32 sensor_reserved_2;
    std::uint8_t zero_2236[8];
    // Step values, not DPI: 16 means 800 DPI through DpiFromStepValue. A stage that is off may
    // hold 0, which is below kMinDpiStep.
    LeInt32 dpi_x[kDpiStages];
    LeInt32 dpi_y[kDpiStages];
    // Only the value 1 counts as on (IsDpiStageOn); SwitchDpiStage refuses to turn off the last
    // stage that is on.
    LeInt32 dpi_enabled[kDpiStages];
    LeInt32 brightness;
    LeInt32 breath_speed;
    LeInt32 sleep_timer;
    LeInt32 light_off_timer;
    // Zero-based index into the stage arrays, 0..7, so 1 is the second stage.
    LeInt32 dpi_stage;
    LeInt32 polling_rate;
    LeInt32 move_mode;
    LeInt32 ripple_control;
    LeInt32 angle_snap;
    LeInt32 reserved_value_4;
    LeInt32 light_mode;
    LeInt32 light_mode_ble;
    std::uint8_t reserved_byte_2;
    std::uint8_t zero_2389[3];
    LeInt32 key_debounce;
    Colour light_color;
    Colour dpi_colors[kDpiStages];
    Colour spare_colors[kDpiStages];
    // 24 entries of 1272 bytes from offset 2464 end at 32992, which is kProfileDataSize.
    ButtonEntry buttons[kButtonEntries];
};

inline constexpr std::size_t kButtonEntrySize = 1272;
inline constexpr std::size_t kProfileDataSize = 32992;

static_assert(sizeof(ButtonEntry) == kButtonEntrySize && alignof(ButtonEntry) == 1);
static_assert(offsetof(ButtonEntry, shortcut_modifiers) == 7);
static_assert(offsetof(ButtonEntry, reserved_word) == 8);
static_assert(offsetof(ButtonEntry, macro_repeat_mode) == 12);
static_assert(offsetof(ButtonEntry, macro_name) == 16);
static_assert(offsetof(ButtonEntry, macro_repeat_count) == 64);
static_assert(offsetof(ButtonEntry, macro_event_count) == 68);
static_assert(offsetof(ButtonEntry, macro_index) == 1072);
static_assert(offsetof(ButtonEntry, reserved_index) == 1076);
static_assert(offsetof(ButtonEntry, macro_reserved) == 1084);
static_assert(offsetof(ButtonEntry, macro_events) == 1088);

static_assert(sizeof(ProfileData) == kProfileDataSize && alignof(ProfileData) == 1);
// Resets clear the struct with memset and files take it byte for byte, which the language permits
// for a trivial type.
static_assert(std::is_trivial_v<ProfileData>);
static_assert(offsetof(ProfileData, reserved_text_1) == 200);
static_assert(offsetof(ProfileData, reserved_text_2) == 1200);
static_assert(offsetof(ProfileData, reserved_value_1) == 2200);
static_assert(offsetof(ProfileData, reserved_byte_1) == 2208);
static_assert(offsetof(ProfileData, reserved_value_3) == 2212);
static_assert(offsetof(ProfileData, sensor_reserved_1) == 2224);
static_assert(offsetof(ProfileData, lift_off_distance) == 2228);
static_assert(offsetof(ProfileData, sensor_reserved_2) == 2232);
static_assert(offsetof(ProfileData, dpi_x) == 2244);
static_assert(offsetof(ProfileData, dpi_y) == 2276);
static_assert(offsetof(ProfileData, dpi_enabled) == 2308);
static_assert(offsetof(ProfileData, brightness) == 2340);
static_assert(offsetof(ProfileData, breath_speed) == 2344);
static_assert(offsetof(ProfileData, sleep_timer) == 2348);
static_assert(offsetof(ProfileData, light_off_timer) == 2352);
static_assert(offsetof(ProfileData, dpi_stage) == 2356);
static_assert(offsetof(ProfileData, polling_rate) == 2360);
static_assert(offsetof(ProfileData, move_mode) == 2364);
static_assert(offsetof(ProfileData, ripple_control) == 2368);
static_assert(offsetof(ProfileData, angle_snap) == 2372);
static_assert(offsetof(ProfileData, reserved_value_4) == 2376);
static_assert(offsetof(ProfileData, light_mode) == 2380);
static_assert(offsetof(ProfileData, light_mode_ble) == 2384);
static_assert(offsetof(ProfileData, reserved_byte_2) == 2388);
static_assert(offsetof(ProfileData, key_debounce) == 2392);
static_assert(offsetof(ProfileData, light_color) == 2396);
static_assert(offsetof(ProfileData, dpi_colors) == 2400);
static_assert(offsetof(ProfileData, spare_colors) == 2432);
static_assert(offsetof(ProfileData, buttons) == 2464);

} // namespace velmorant
