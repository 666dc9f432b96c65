#pragma once

#include "profile/profile_data.h"

namespace velmorant {

// The DPI step a stage switched on without a value starts from: 800 DPI, as a new profile's first
// stage.
inline constexpr int kSwitchedOnStageStep = 16;

bool IsDpiStageOn(const ProfileData& profile, int stage);

// Switches stage 0..7 on or off. At least one stage stays on; the current stage is always one
// that is on (switching it off moves the current stage to the nearest stage below that is on,
// else above); a stage switched on without a DPI value gets kSwitchedOnStageStep. False, with the
// profile unchanged, when the switch is refused: the last stage that is on, or no such stage.
bool SwitchDpiStage(ProfileData& profile, int stage, bool on);

} // namespace velmorant
