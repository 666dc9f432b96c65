#pragma once

#include "profile/profile_data.h"

#include <cstdint>
#include <string_view>

namespace velmorant {

// Hotspots 1..12 open the function menu; the others only show their button's function.
inline constexpr int kMenuButtons = 12;

// The function_code of an item of the button menu, its name compared without regard to case.
// A name that is no item of ours gives left click.
std::uint8_t ButtonFunctionOfMenuItem(std::string_view name);

// The language key of a function's hotspot label; empty for a function without a label, and
// for the shortcut and the macro, whose labels are composed.
std::string_view ButtonLabelKey(std::uint8_t function_code);

// The mouse must keep a left click among its buttons 1..16: false when giving `button` the
// function would leave none (the buttons past 16 do not count).
bool KeepsLeftClick(const ProfileData& profile, int button, std::uint8_t function_code);

} // namespace velmorant
