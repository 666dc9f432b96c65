#pragma once

#include "profile/profile_data.h"

#include <iosfwd>
#include <memory>
#include <string_view>

namespace velmorant::ctl {

// Reads the *.pro file a command was given; on failure writes one line to err, as
// "velmorantctl COMMAND: REASON", and returns nullptr.
std::unique_ptr<ProfileData> ReadProfileArgument(std::string_view command, std::string_view path,
                                                 std::ostream& err);

} // namespace velmorant::ctl
