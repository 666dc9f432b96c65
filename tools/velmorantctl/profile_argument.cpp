/*
 * Reads a profile for a command and puts the command's name in front of the reason when that
 * fails.
 */
#include "tools/velmorantctl/profile_argument.h"

#include "profile/profile_file.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace velmorant::ctl {

std::unique_ptr<ProfileData> ReadProfileArgument(std::string_view command, std::string_view path,
                                                 std::ostream& err)
{
    std::string error;
    auto profile = ReadProfileFile(std::filesystem::path(path), error);
    // The caller gets the null pointer and chooses the exit code.
    if (!profile)
        err << "velmorantctl " << command << ": " << error << '\n';
    return profile;
}

} // namespace velmorant::ctl
