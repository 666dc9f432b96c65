#pragma once

#include <filesystem>

namespace velmorant {

// The folder of the profile and macro stores: "Data" beside the program, created when missing.
// When that cannot be created or written (a program installed read-only), the user's data
// folder instead: $XDG_DATA_HOME/velmorant/Data, by default ~/.local/share/velmorant/Data.
std::filesystem::path GetDataFolder(const std::filesystem::path& exe_folder);

} // namespace velmorant
