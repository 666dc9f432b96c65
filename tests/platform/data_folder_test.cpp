#include "platform/data_folder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteBytes;

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, IsCreatedBesideTheProgram)
{
    TempFolder folder;
    const auto data = GetDataFolder(folder.path());
    EXPECT_EQ(data, folder.path() / "Data");
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_empty(data)) << "the write check leaves nothing behind";
    EXPECT_EQ(GetDataFolder(folder.path()), data);
}

// A writable program folder (root, or a package unpacked by hand) still holds no store once
// installed, not even one left there from before.
TEST(DataFolder, AnInstalledProgramUsesTheUserDataFolder)
{
    TempFolder folder;
    const auto program = folder.path() / "program";
    WriteBytes(program / kInstalledMarker, {});
    WriteBytes(program / "Data" / "ms_1" / "pro.data", {1});
    const auto xdg = folder.path() / "xdg";
    const ScopedVariable xdg_variable("XDG_DATA_HOME", xdg.c_str());

    EXPECT_EQ(GetDataFolder(program), xdg / "velmorant" / "Data");
    EXPECT_TRUE(fs::is_directory(xdg / "velmorant" / "Data"));
}

TEST(DataFolder, FallsBackToTheUserDataFolderWhenDataCannotBeMade)
{
    TempFolder folder;
    const auto program = folder.path() / "program";
    WriteBytes(program / "Data", {1}); // a file of that name is no folder
    const auto home = folder.path() / "home";
    const auto xdg = folder.path() / "xdg";

    struct Case {
        const char* xdg_data_home;
        fs::path expected;
    };
    const Case cases[] = {
        {xdg.c_str(), xdg / "velmorant" / "Data"},
        {nullptr, home / ".local" / "share" / "velmorant" / "Data"},
        {"", home / ".local" / "share" / "velmorant" / "Data"},
        {"relative/path", home / ".local" / "share" / "velmorant" / "Data"},
    };
    const ScopedVariable home_variable("HOME", home.c_str());
    for (const Case& c : cases) {
        const ScopedVariable xdg_variable("XDG_DATA_HOME", c.xdg_data_home);
        EXPECT_EQ(GetDataFolder(program), c.expected)
            << (c.xdg_data_home ? c.xdg_data_home : "unset");
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

// The user's profiles stay in sight: a Data folder that holds stores is kept, and what stops
// saving in it is told. A Data folder without stores hides nothing and is left for the fallback.
TEST(DataFolder, AnUnwritableDataFolderIsKeptWhileItHoldsStores)
{
    TempFolder folder;
    const auto program = folder.path() / "program";
    const auto data = program / "Data";
    fs::create_directories(data);
    const bool root = geteuid() == 0;
    // Permissions do not bind root; a file system without free inodes does.
    if (root && mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k,nr_inodes=3") != 0)
        GTEST_SKIP() << "as root this case mounts a small tmpfs, which was refused";
    WriteBytes(data / "ms_1" / "pro.data", {1});
    if (root) {
        for (int i = 0; !FolderWriteError(data); ++i)
            WriteBytes(data / ("inode" + std::to_string(i)), {});
    } else {
        fs::permissions(data / "ms_1", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const ScopedVariable xdg_variable("XDG_DATA_HOME", (folder.path() / "xdg").c_str());

    EXPECT_EQ(GetDataFolder(program), data);
    EXPECT_TRUE(FolderWriteError(data / "ms_1"));
    EXPECT_FALSE(fs::exists(folder.path() / "xdg" / "velmorant"));

    if (root) {
        umount2(data.c_str(), MNT_DETACH);
        return;
    }
    // Removing a store as root would free an inode and make the folder writable again.
    fs::permissions(data / "ms_1", fs::perms::owner_all);
    fs::remove(data / "ms_1" / "pro.data");
    EXPECT_EQ(GetDataFolder(program), folder.path() / "xdg" / "velmorant" / "Data");
}

} // namespace
} // namespace velmorant
