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

    friend bool operator==(const ChangeFlags&, const ChangeFlags&) = default;
};

ChangeFlags DetectChanges(const ProfileData& current, const ProfileData& applied);

} // namespace velmorant
