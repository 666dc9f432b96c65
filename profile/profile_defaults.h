#pragma once

#include "profile/profile_data.h"

#include <string_view>

namespace velmorant {

// Writes every default; keeps profile_name, move_mode and the zero gaps as they are.
void ResetProfile(ProfileData& profile);

// The page's DPI reset: the current stage and the stages' values, switches and colours only.
void ResetDpi(ProfileData& profile);

// A zero-filled, reset block with the given name.
void MakeNewProfile(ProfileData& profile, std::u16string_view name);

} // namespace velmorant
