/*
 * Repairs a loaded profile in place instead of rejecting it: a checked value outside its range
 * moves to the nearest bound.
 */
#include "profile/sanitize_profile.h"

#include "profile/dpi_step.h"

#include <algorithm>
#include <cstdint>

namespace velmorant {

void SanitizeProfile(ProfileData& profile)
{
    profile.profile_name.terminate();
    for (int k = 0; k < kDpiStages; ++k) {
        // A stored -5 becomes 0 and a stored 300 becomes 220.
        profile.dpi_x[k] = std::clamp<std::int32_t>(profile.dpi_x[k], 0, kMaxDpiStep);
        profile.dpi_y[k] = std::clamp<std::int32_t>(profile.dpi_y[k], 0, kMaxDpiStep);
    }
    profile.dpi_stage = std::clamp<std::int32_t>(profile.dpi_stage, 0, kDpiStages - 1);
    for (ButtonEntry& entry : profile.buttons) {
        entry.macro_name.terminate();
        if (entry.macro_event_count > kMaxMacroEvents)
            entry.macro_event_count = kMaxMacroEvents;
    }
}

} // namespace velmorant
