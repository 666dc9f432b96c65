#pragma once

#include "profile/profile_data.h"
#include "profile/profile_defaults.h"

#include <memory>
#include <string_view>

namespace velmorant::testing {

// A profile as the program makes a new one, under this name: a known-good start that a test
// copies and changes in the one field it is about.
inline std::unique_ptr<ProfileData> NamedProfile(std::u16string_view name)
{
    auto profile = std::make_unique<ProfileData>();
    MakeNewProfile(*profile, name);
    return profile;
}

inline std::unique_ptr<ProfileData> DefaultProfile()
{
    return NamedProfile(u"Default");
}

} // namespace velmorant::testing
