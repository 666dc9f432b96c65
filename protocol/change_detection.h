#pragma once

#include "profile/profile_data.h"

#include <array>

namespace velmorant {

// Which report groups differ between the current profile and the copy last applied. The macro
// flag of entry i means that button i + 1's macro report is due, if it still holds a macro.
struct ChangeFlags {
    bool sensor = false;
    bool light = false;
    bool polling = false;
    bool button = false;
    std::array<bool, kButtonCount> macro{};

    // What a full apply sends: every group and every macro.
    static ChangeFlags All();
    bool Any() const;

    friend bool operator==(const ChangeFlags&, const ChangeFlags&) = default;
};

ChangeFlags DetectChanges(const ProfileData& current, const ProfileData& applied);

// Copies the fields of every flagged group from one profile to the other: exactly the fields
// whose difference DetectChanges would flag. The button group is the whole button area, macros
// included, so the macro flags are copied after it.
void CopyGroups(const ChangeFlags& groups, const ProfileData& from, ProfileData& to);

} // namespace velmorant
