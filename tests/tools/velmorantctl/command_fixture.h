#pragma once

#include "profile/profile_data.h"
#include "tests/support/new_profile.h"
#include "tests/support/temp_folder.h"
#include "tools/velmorantctl/commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmorant::ctl::testing {

using velmorant::testing::DefaultProfile;

struct CommandResult {
    int exit_code;
    std::string out;
    std::string err;
};

std::vector<std::string> Lines(const std::string& text);

// Runs commands in-process in a fresh folder of profile files, removed afterwards.
class CommandTest : public ::testing::Test {
protected:
    // Writes the profile to NAME in the folder and returns its path.
    std::string Write(const std::string& name, const ProfileData& profile) const;
    std::string PathOf(const std::string& name) const;

    using Command = int (*)(Arguments, std::ostream&, std::ostream&);
    static CommandResult Run(Command command, const std::vector<std::string>& words);

    velmorant::testing::TempFolder folder_;
};

} // namespace velmorant::ctl::testing
