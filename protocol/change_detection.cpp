#include "protocol/change_detection.h"

#include <cstring>

namespace velmorant {
namespace {

// Each group's fields, visited in pairs of the two profiles: one list serves both the comparison
// and the copy, so the two cannot drift apart.
template <typename A, typename B, typename Visit>
void SensorFields(A& a, B& b, Visit&& visit)
{
    visit(a.dpi_stage, b.dpi_stage);
    visit(a.sensor_reserved_1, b.sensor_reserved_1);
    visit(a.lift_off_distance, b.lift_off_distance);
    visit(a.sensor_reserved_2, b.sensor_reserved_2);
    visit(a.ripple_control, b.ripple_control);
    visit(a.angle_snap, b.angle_snap);
    visit(a.dpi_x, b.dpi_x);
    visit(a.dpi_y, b.dpi_y);
    visit(a.dpi_enabled, b.dpi_enabled);
    visit(a.dpi_colors, b.dpi_colors);
}

template <typename A, typename B, typename Visit>
void LightFields(A& a, B& b, Visit&& visit)
{
    visit(a.light_mode, b.light_mode);
    visit(a.light_mode_ble, b.light_mode_ble);
    visit(a.breath_speed, b.breath_speed);
    visit(a.brightness, b.brightness);
    visit(a.key_debounce, b.key_debounce);
    visit(a.light_color, b.light_color);
    visit(a.sleep_timer, b.sleep_timer);
    visit(a.light_off_timer, b.light_off_timer);
}

// The event count is compared too: deleting a macro's last step leaves the step's bytes in the
// entry and changes only the count, and the mouse must still hear of it.
template <typename A, typename B, typename Visit>
void MacroFields(A& a, B& b, Visit&& visit)
{
    visit(a.macro_repeat_count, b.macro_repeat_count);
    visit(a.macro_repeat_mode, b.macro_repeat_mode);
    visit(a.macro_reserved, b.macro_reserved);
    visit(a.zero_1085, b.zero_1085);
    visit(a.macro_event_count, b.macro_event_count);
    visit(a.macro_events, b.macro_events);
}

// Fields are compared as the bytes they are stored as; for an int32 that is the whole value.
struct DiffersVisitor {
    bool differs = false;

    template <typename Field>
    void operator()(const Field& current, const Field& applied)
    {
        differs = differs || std::memcmp(&current, &applied, sizeof(Field)) != 0;
    }
};

struct CopyVisitor {
    template <typename Field>
    void operator()(const Field& from, Field& to) const
    {
        std::memcpy(&to, &from, sizeof(Field));
    }
};

template <typename Fields>
bool Differs(const Fields& fields)
{
    DiffersVisitor visitor;
    fields(visitor);
    return visitor.differs;
}

} // namespace

ChangeFlags ChangeFlags::All()
{
    ChangeFlags flags{true, true, true, true, {}};
    flags.macro.fill(true);
    return flags;
}

bool ChangeFlags::Any() const
{
    return *this != ChangeFlags{};
}

ChangeFlags DetectChanges(const ProfileData& current, const ProfileData& applied)
{
    ChangeFlags flags;
    flags.sensor = Differs([&](auto& v) { SensorFields(current, applied, v); });
    flags.light = Differs([&](auto& v) { LightFields(current, applied, v); });
    flags.polling = Differs([&](auto& v) { v(current.polling_rate, applied.polling_rate); });
    flags.button = Differs([&](auto& v) { v(current.buttons, applied.buttons); });
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonEntry& now = current.buttons[i];
        const ButtonEntry& then = applied.buttons[i];
        flags.macro[i] = Differs([&](auto& v) { MacroFields(now, then, v); });
    }
    return flags;
}

void CopyGroups(const ChangeFlags& groups, const ProfileData& from, ProfileData& to)
{
    const CopyVisitor copy;
    if (groups.sensor)
        SensorFields(from, to, copy);
    if (groups.light)
        LightFields(from, to, copy);
    if (groups.polling)
        copy(from.polling_rate, to.polling_rate);
    if (groups.button)
        copy(from.buttons, to.buttons);
    for (int i = 0; i < kButtonCount; ++i) {
        if (groups.macro[i])
            MacroFields(from.buttons[i], to.buttons[i], copy);
    }
}

} // namespace velmorant
