/*
 * Copies the settings in a report's bytes to the fields of a MouseState, using a fixed offset for
 * each field. ApplyReport picks the layout from byte 0 and overwrites what that kind of report
 * carries, leaving the rest of the state as it was. Nothing is validated here: lengths, button
 * numbers and unit counts must have passed CheckReport first, or the indexing could leave the
 * arrays. The two light effect functions work on the stored byte afterwards, without a report.
 */
#include "tools/virtual-mouse/mouse_state.h"

#include "protocol/report.h"

namespace velmorant::virtual_mouse {
namespace {

// Sensor report
constexpr std::size_t kAngleSnapByte = 3;
constexpr std::size_t kRippleControlByte = 4;
constexpr std::size_t kStageMaskByte = 5;
constexpr std::size_t kFirstDpiCodeByte = 8;
constexpr std::size_t kFirstRangeFlagByte = 16;
constexpr std::size_t kCurrentStageByte = 24;
// Eight colours of three bytes fill bytes 25 to 48, just below the checksum at byte 50.
constexpr std::size_t kFirstColourByte = 25;
// Light and power report
constexpr std::size_t kFirstLightPowerByte = 3;
constexpr std::uint8_t kLightEffectShift = 4;
constexpr std::uint8_t kLightEffectMask = 0xF0;
// Polling-rate report
constexpr std::size_t kPollingCodeByte = 3;
// Button report
constexpr std::size_t kFirstTripleByte = 3;
// Macro report
constexpr std::size_t kMacroButtonByte = 2;
constexpr std::size_t kMacroModeByte = 3;
constexpr std::size_t kMacroCountByte = 7;
constexpr std::size_t kMacroUnitCountByte = 28;
// Units take two bytes each, so the largest count of 50 fills bytes 29 to 128 and ends right
// before the checksum.
constexpr std::size_t kFirstMacroUnitByte = 29;

Triple TripleAt(std::span<const std::uint8_t> report, std::size_t first)
{
    return {report[first], report[first + 1], report[first + 2]};
}

void ApplySensor(std::span<const std::uint8_t> report, MouseState& state)
{
    state.angle_snap = report[kAngleSnapByte];
    state.ripple_control = report[kRippleControlByte];
    state.stage_mask = report[kStageMaskByte];
    // The DPI codes and range flags are one byte apart and the colours three: index 2 reads bytes
    // 10, 18 and 31 to 33.
    for (std::size_t stage = 0; stage < kStageCount; ++stage) {
        state.dpi_codes[stage] = report[kFirstDpiCodeByte + stage];
        state.range_flags[stage] = report[kFirstRangeFlagByte + stage];
        state.colours[stage] = TripleAt(report, kFirstColourByte + 3 * stage);
    }
    state.current_stage = report[kCurrentStageByte];
}

void ApplyMacro(std::span<const std::uint8_t> report, MouseState& state)
{
    // Buttons are numbered from 1 in the report, so button 18 is the last element. A 0 would index
    // before the array, which CheckReport rules out.
    MacroState& macro = state.macros[report[kMacroButtonByte] - 1];
    macro.mode = report[kMacroModeByte];
    macro.count = report[kMacroCountByte];
    // Without this, the new units would be appended to those of the button's previous macro.
    macro.units.clear();
    for (std::size_t unit = 0; unit < report[kMacroUnitCountByte]; ++unit) {
        const std::size_t first = kFirstMacroUnitByte + 2 * unit;
        macro.units.push_back({report[first], report[first + 1]});
    }
}

} // namespace

void ApplyReport(std::span<const std::uint8_t> report, MouseState& state)
{
    switch (report[0]) {
    case kSensorReport:
        ApplySensor(report, state);
        break;
    case kLightPowerReport:
        // Report byte 3 lands at index 0, which is where the light effect functions look for it.
        for (std::size_t i = 0; i < state.light_power.size(); ++i)
            state.light_power[i] = report[kFirstLightPowerByte + i];
        break;
    case kPollingReport:
        // Byte 4 is the complement of this one and was compared by CheckReport, so it is not kept.
        state.polling_code = report[kPollingCodeByte];
        break;
    case kButtonReport:
        for (std::size_t button = 0; button < kButtonCount; ++button)
            state.buttons[button] = TripleAt(report, kFirstTripleByte + 3 * button);
        break;
    case kMacroReport:
        ApplyMacro(report, state);
        break;
    default: // the start report carries no setting
        break;
    }
}

std::uint8_t LightEffect(const MouseState& state)
{
    return static_cast<std::uint8_t>(state.light_power[0] >> kLightEffectShift);
}

// Replaces the upper four bits and keeps the lower four: 0x35 with effect 2 becomes 0x25. Of a
// larger effect just the low four bits survive, so 0x12 also stores 2.
void SetLightEffect(MouseState& state, std::uint8_t effect)
{
    state.light_power[0] =
        static_cast<std::uint8_t>((state.light_power[0] & ~kLightEffectMask) |
                                  ((effect << kLightEffectShift) & kLightEffectMask));
}

} // namespace velmorant::virtual_mouse
