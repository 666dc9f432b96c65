#include "profile/dpi_stage_switch.h"

#include "profile/dpi_step.h"

namespace velmorant {

namespace {

// The nearest stage that is on, below `stage` first; -1 when none but `stage` is on.
int NearestStageOn(const ProfileData& profile, int stage)
{
    for (int k = stage - 1; k >= 0; --k) {
        if (IsDpiStageOn(profile, k))
            return k;
    }
    for (int k = stage + 1; k < kDpiStages; ++k) {
        if (IsDpiStageOn(profile, k))
            return k;
    }
    return -1;
}

} // namespace

bool IsDpiStageOn(const ProfileData& profile, int stage)
{
    // Only 1 sets the stage's bit in what the mouse receives; a file may hold other values.
    return stage >= 0 && stage < kDpiStages && profile.dpi_enabled[stage] == 1;
}

bool SwitchDpiStage(ProfileData& profile, int stage, bool on)
{
    if (stage < 0 || stage >= kDpiStages)
        return false;
    if (on) {
        profile.dpi_enabled[stage] = 1;
        if (profile.dpi_x[stage] < kMinDpiStep)
            profile.dpi_x[stage] = kSwitchedOnStageStep;
        return true;
    }
    const int nearest = NearestStageOn(profile, stage);
    if (nearest < 0)
        return false;
    profile.dpi_enabled[stage] = 0;
    if (profile.dpi_stage == stage || !IsDpiStageOn(profile, profile.dpi_stage))
        profile.dpi_stage = nearest;
    return true;
}

} // namespace velmorant
