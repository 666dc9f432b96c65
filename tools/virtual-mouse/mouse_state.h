#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmorant::virtual_mouse {

inline constexpr std::size_t kStageCount = 8;
inline constexpr std::size_t kButtonCount = 18;
inline constexpr std::size_t kMacroUnitCapacity = 50;

using Triple = std::array<std::uint8_t, 3>;

struct MacroState {
    std::uint8_t mode = 0;
    std::uint8_t count = 0;
    std::vector<std::array<std::uint8_t, 2>> units; // time byte, key byte

    bool operator==(const MacroState&) const = default;
};

// What the mouse holds after the reports it took; all zero until the first one.
struct MouseState {
    std::uint8_t angle_snap = 0;
    std::uint8_t ripple_control = 0;
    std::uint8_t stage_mask = 0;
    std::array<std::uint8_t, kStageCount> dpi_codes{};
    std::array<std::uint8_t, kStageCount> range_flags{};
    std::uint8_t current_stage = 0; // counted from 1
    std::array<Triple, kStageCount> colours{};
    std::array<std::uint8_t, 8> light_power{}; // bytes 3..10 of the light and power report
    std::uint8_t polling_code = 0;
    std::array<Triple, kButtonCount> buttons{};
    std::array<MacroState, kButtonCount> macros{};

    bool operator==(const MouseState&) const = default;
};

// Takes a report that passed CheckReport into the state.
void ApplyReport(std::span<const std::uint8_t> report, MouseState& state);

// Light effects travel in bits 4..7 of the light and power report's byte 3.
std::uint8_t LightEffect(const MouseState& state);
void SetLightEffect(MouseState& state, std::uint8_t effect);

} // namespace velmorant::virtual_mouse
