#pragma once

#include "profile/macro_event.h"

#include <cstdint>
#include <span>

namespace velmorant {

// The mouse keeps a macro in units: one per event, and a second one for an event whose pause is
// too long for one unit.
inline constexpr std::uint16_t kLongDelayAboveMs = 1280;
// The most units an edited macro may take; a change past it is undone.
inline constexpr int kMaxMacroSlots = 47;
// A recording stops once the macro takes this many units, before an event could pass the most.
inline constexpr int kRecordingSlotLimit = 46;

int CountMacroSlots(std::span<const MacroEvent> events);

// The pause after an event as the editor stores it: at least 10 ms, at most what 16 bits hold.
inline constexpr std::uint16_t kMinEventDelayMs = 10;
std::uint16_t ClampEventDelay(long long milliseconds);

} // namespace velmorant
