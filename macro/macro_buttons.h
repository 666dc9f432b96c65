#pragma once

#include "macro/macro_store.h"
#include "profile/profile_data.h"
#include "profile/profile_store.h"

namespace velmorant {

// Button entries 0..11 follow the macro list; 12..17 keep whatever an imported profile gave them.
inline constexpr int kMacroLinkedButtons = 12;

// The entry takes the record's name, step count and steps; its function and repeat fields stay.
void CopyMacroSteps(const MacroRecord& macro, ButtonEntry& entry);

struct MacroSyncResult {
    bool current_profile_touched = false; // an entry of profiles[current_index] took part
    bool other_profile_touched = false; // an entry of any other profile took part
};

// After the macro list was edited: every entry 0..11 of every profile that holds a macro, or
// once held one, takes that macro's steps again by name; one whose macro is gone returns to its
// button's default function.
MacroSyncResult SyncMacroButtons(ProfileList& profiles, int current_index, const MacroList& macros);

} // namespace velmorant
