#pragma once

#include <filesystem>
#include <system_error>

namespace velmorant {

inline constexpr const char* kInstalledMarker = "installed";

// The folder of the profile and macro stores: "Data" beside the program, created when missing.
// When that cannot be created or written (a program installed read-only), the user's data
// folder instead: $XDG_DATA_HOME/velmorant/Data, by default ~/.local/share/velmorant/Data.
// A Data folder that holds stores is kept even when it cannot be written: its profiles are the
// user's, and a fresh store elsewhere would hide them (saves there then fail, loudly).
// An installed program (kInstalledMarker beside it) always takes the user's data folder, since
// root could write into the system's copy and every user would share one store.
std::filesystem::path GetDataFolder(const std::filesystem::path& exe_folder);

// A base folder of the user's: the variable's value ("XDG_CONFIG_HOME"), else that folder below
// $HOME (".config"); empty when neither is an absolute path.
std::filesystem::path XdgBaseFolder(const char* variable, const char* below_home);

// Why no file can be created in the folder; none when one can.
std::error_code FolderWriteError(const std::filesystem::path& folder);

} // namespace velmorant
