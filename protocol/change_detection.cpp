#include "protocol/change_detection.h"

#include <cstring>

namespace velmorant {
namespace {

// Fields are compared as the bytes they are stored as; for an int32 that is the whole value.
template <typename Field>
bool Differs(const Field& current, const Field& applied)
{
    return std::memcmp(&current, &applied, sizeof(Field)) != 0;
}

bool SensorDiffers(const ProfileData& current, const ProfileData& applied)
{
    return Differs(current.dpi_stage, applied.dpi_stage) ||
           Differs(current.sensor_reserved_1, applied.sensor_reserved_1) ||
           Differs(current.lift_off_distance, applied.lift_off_distance) ||
           Differs(current.sensor_reserved_2, applied.sensor_reserved_2) ||
           Differs(current.ripple_control, applied.ripple_control) ||
           Differs(current.angle_snap, applied.angle_snap) ||
           Differs(current.dpi_x, applied.dpi_x) || Differs(current.dpi_y, applied.dpi_y) ||
           Differs(current.dpi_enabled, applied.dpi_enabled) ||
           Differs(current.dpi_colors, applied.dpi_colors);
}

bool LightDiffers(const ProfileData& current, const ProfileData& applied)
{
    return Differs(current.light_mode, applied.light_mode) ||
           Differs(current.light_mode_ble, applied.light_mode_ble) ||
           Differs(current.breath_speed, applied.breath_speed) ||
           Differs(current.brightness, applied.brightness) ||
           Differs(current.key_debounce, applied.key_debounce) ||
           Differs(current.light_color, applied.light_color) ||
           Differs(current.sleep_timer, applied.sleep_timer) ||
           Differs(current.light_off_timer, applied.light_off_timer);
}

// The event count is compared too: deleting a macro's last step leaves the step's bytes in the
// entry and changes only the count, and the mouse must still hear of it.
bool MacroDiffers(const ButtonEntry& current, const ButtonEntry& applied)
{
    return Differs(current.macro_repeat_count, applied.macro_repeat_count) ||
           Differs(current.macro_repeat_mode, applied.macro_repeat_mode) ||
           Differs(current.macro_reserved, applied.macro_reserved) ||
           Differs(current.zero_1085, applied.zero_1085) ||
           Differs(current.macro_event_count, applied.macro_event_count) ||
           Differs(current.macro_events, applied.macro_events);
}

} // namespace

ChangeFlags ChangeFlags::All()
{
    ChangeFlags flags{true, true, true, true, {}};
    flags.macro.fill(true);
    return flags;
}

ChangeFlags DetectChanges(const ProfileData& current, const ProfileData& applied)
{
    ChangeFlags flags;
    flags.sensor = SensorDiffers(current, applied);
    flags.light = LightDiffers(current, applied);
    flags.polling = Differs(current.polling_rate, applied.polling_rate);
    flags.button = Differs(current.buttons, applied.buttons);
    for (int i = 0; i < kButtonCount; ++i)
        flags.macro[i] = MacroDiffers(current.buttons[i], applied.buttons[i]);
    return flags;
}

} // namespace velmorant
