#include "platform/data_folder.h"

#include "profile/atomic_file.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace velmorant {
namespace {

namespace fs = std::filesystem;

// A file of the folder's name does not count, and a folder that exists is no use unless a file
// can be created in it.
bool MakeWritableFolder(const fs::path& folder)
{
    std::error_code error;
    if (!CreatePrivateFolders(folder, error))
        return false;
    const fs::path probe = folder / ".velmorant-write-check";
    const bool writable = static_cast<bool>(std::ofstream(probe, std::ios::binary));
    fs::remove(probe, error);
    return writable;
}

// Relative values of the variables are invalid and ignored, as the XDG base directories say.
fs::path AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return {};
    fs::path path(value);
    return path.is_absolute() ? path : fs::path();
}

fs::path UserDataFolder()
{
    fs::path base = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (base.empty()) {
        const fs::path home = AbsoluteFromEnvironment("HOME");
        if (home.empty())
            return {};
        base = home / ".local" / "share";
    }
    return base / "velmorant" / "Data";
}

} // namespace

fs::path GetDataFolder(const fs::path& exe_folder)
{
    const fs::path beside_program = exe_folder / "Data";
    if (MakeWritableFolder(beside_program))
        return beside_program;
    const fs::path user_folder = UserDataFolder();
    if (user_folder.empty() || !MakeWritableFolder(user_folder))
        return beside_program;
    return user_folder;
}

} // namespace velmorant
