/*
 * Measures a macro in units and keeps pauses within their stored range.
 */
#include "macro/macro_slots.h"

#include <algorithm>
#include <limits>

namespace velmorant {

int CountMacroSlots(std::span<const MacroEvent> events)
{
    int slots = 0;
    // Pauses of 10, 1280 and 1281 ms give 1 + 1 + 2 = 4 units.
    for (const MacroEvent& event : events)
        slots += event.delay_ms > kLongDelayAboveMs ? 2 : 1;
    return slots;
}

std::uint16_t ClampEventDelay(long long milliseconds)
{
    return static_cast<std::uint16_t>(std::clamp<long long>(
        milliseconds, kMinEventDelayMs, std::numeric_limits<std::uint16_t>::max()));
}

} // namespace velmorant
