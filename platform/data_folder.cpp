#include "platform/data_folder.h"

#include "profile/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace velmorant {
namespace {

namespace fs = std::filesystem;

// A file of the folder's name does not count, and a folder that exists is no use unless a file
// can be created in it.
bool MakeWritableFolder(const fs::path& folder)
{
    std::error_code error;
    return CreatePrivateFolders(folder, error) && !FolderWriteError(folder);
}

bool HoldsStores(const fs::path& data_folder)
{
    std::error_code error;
    const fs::path stores = data_folder / "ms_1";
    return fs::exists(stores / "pro.data", error) || fs::exists(stores / "macro.data", error);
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
    const fs::path base = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? fs::path() : base / "velmorant" / "Data";
}

} // namespace

fs::path XdgBaseFolder(const char* variable, const char* below_home)
{
    const fs::path base = AbsoluteFromEnvironment(variable);
    if (!base.empty())
        return base;
    const fs::path home = AbsoluteFromEnvironment("HOME");
    return home.empty() ? fs::path() : home / below_home;
}

std::error_code FolderWriteError(const fs::path& folder)
{
    const fs::path probe = folder / ".velmorant-write-check";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return {errno, std::generic_category()};
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

fs::path GetDataFolder(const fs::path& exe_folder)
{
    const fs::path beside_program = exe_folder / "Data";
    std::error_code error;
    const bool installed = fs::exists(exe_folder / kInstalledMarker, error);
    if (!installed && (MakeWritableFolder(beside_program) || HoldsStores(beside_program)))
        return beside_program;
    const fs::path user_folder = UserDataFolder();
    if (user_folder.empty() || !MakeWritableFolder(user_folder))
        return beside_program;
    return user_folder;
}

} // namespace velmorant
