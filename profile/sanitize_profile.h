#pragma once

#include "profile/profile_data.h"

namespace velmorant {

// Makes a block read from a file safe for everything that indexes or counts with it: names end
// in a NUL, DPI step values lie in 0..220, dpi_stage in 0..7 and macro event counts within 46.
// Fields in range keep their bytes.
void SanitizeProfile(ProfileData& profile);

} // namespace velmorant
