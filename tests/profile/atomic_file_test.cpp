/*
 * Checks how store files are replaced, how their folders are made and how leftover temporary files
 * are cleared, all on a real file system in a fresh temporary folder. The replacement tests share
 * one pattern: put an old state in place, replace it through the small helper, then look at the
 * bytes, the mode and the number of folder entries. The entry count is what reveals a temporary
 * file left behind, after success as well as after failure.
 */
#include "profile/atomic_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Writes the two parts one after the other as a single file; either may be empty.
bool Replace(const fs::path& path, const Bytes& first, const Bytes& second)
{
    const ByteView parts[] = {std::as_bytes(std::span{first}), std::as_bytes(std::span{second})};
    return ReplaceFileAtomically(path, parts);
}

std::size_t EntriesIn(const fs::path& folder)
{
    // Counts direct entries only, so a subfolder is one entry whatever it holds.
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, NewContentReplacesTheFileAndNoTemporaryFileStays)
{
    TempFolder folder;
    const auto path = folder.path() / "store";
    // The old content is far longer than the new, so bytes left over from it would show in the
    // comparison.
    WriteBytes(path, Bytes(5000, 0xAA));

    ASSERT_TRUE(Replace(path, {1, 2}, {3}));
    EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

// A second name of the old file still shows the old bytes: the new file took the name's place
// rather than being written over the old bytes, which a crash could have left half done.
TEST(AtomicFile, OldFileIsReplacedNotRewritten)
{
    TempFolder folder;
    const auto path = folder.path() / "store";
    const auto old_name = folder.path() / "old";
    WriteBytes(path, {9, 9, 9});
    // The hard link keeps the old file reachable after its first name has moved on to the new one.
    fs::create_hard_link(path, old_name);

    ASSERT_TRUE(Replace(path, {1}, {}));
    EXPECT_EQ(ReadBytes(path), Bytes{1});
    EXPECT_EQ(ReadBytes(old_name), (Bytes{9, 9, 9}));
}

TEST(AtomicFile, LinkedFileIsReplacedAndTheLinkStays)
{
    TempFolder folder;
    const auto target = folder.path() / "elsewhere" / "store";
    WriteBytes(target, {9});
    const auto link = folder.path() / "store";
    fs::create_symlink(target, link);

    ASSERT_TRUE(Replace(link, {4, 5}, {}));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), (Bytes{4, 5}));
    // The two entries are the link and the folder "elsewhere"; a temporary file beside the target
    // would not be counted here.
    EXPECT_EQ(EntriesIn(folder.path()), 2u);
}

TEST(AtomicFile, FailedRenameLeavesTheTargetAndNoTemporaryFile)
{
    TempFolder folder;
    const auto path = folder.path() / "store";
    // A folder that is not empty cannot be replaced by renaming a file over it, which forces the
    // failure after the new content could be written.
    fs::create_directories(path / "inside");

    EXPECT_FALSE(Replace(path, {1}, {2}));
    EXPECT_TRUE(fs::is_directory(path / "inside"));
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(AtomicFile, FolderThatCannotBeWrittenKeepsTheOldFile)
{
    TempFolder folder;
    const auto path = folder.path() / "store";
    WriteBytes(path, {7, 7});
    // Without write permission on the folder no new file can be created in it, though the old one
    // stays readable.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Root gets past the permission bits, so a probe file that opens means the failure cannot be
    // provoked and the test is skipped.
    if (std::ofstream(folder.path() / "probe")) {
        fs::remove(folder.path() / "probe");
        GTEST_SKIP() << "permissions do not bind this user (root)";
    }

    const Bytes one{1};
    const ByteView parts[] = {std::as_bytes(std::span{one})};
    std::error_code error;
    EXPECT_FALSE(ReplaceFileAtomically(path, parts, error));
    EXPECT_EQ(error, std::errc::permission_denied);
    EXPECT_EQ(ReadBytes(path), (Bytes{7, 7}));
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

fs::perms ModeOf(const fs::path& path)
{
    // The mask also keeps the set-user, set-group and sticky bits, so an unexpected one fails the
    // comparison.
    return fs::status(path).permissions() & fs::perms::mask;
}

// A store its user made private stays private, one shared on purpose stays shared, and a new
// file is private whatever the umask allows.
TEST(AtomicFile, ReplacedFileKeepsItsModeAndANewOneIsPrivate)
{
    using fs::perms;
    // No mode before means that no file exists yet. The last row is a read-only file: it can still
    // be replaced, since that takes write permission on the folder and not on the file, and it
    // comes out read-only again.
    const struct {
        std::optional<perms> before;
        perms after;
    } cases[] = {
        {std::nullopt, perms::owner_read | perms::owner_write},
        {perms::owner_read | perms::owner_write, perms::owner_read | perms::owner_write},
        {perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
         perms::owner_read | perms::owner_write | perms::group_read | perms::others_read},
        {perms::owner_read, perms::owner_read},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder.path() / "store";
        if (c.before) {
            WriteBytes(path, {9});
            fs::permissions(path, *c.before);
        }
        ASSERT_TRUE(Replace(path, {1}, {}));
        EXPECT_EQ(ModeOf(path), c.after) << static_cast<int>(c.before.value_or(perms::none));
        EXPECT_EQ(ReadBytes(path), Bytes{1});
    }
}

TEST(AtomicFile, NewFoldersArePrivateAndFoldersThatExistKeepTheirMode)
{
    TempFolder folder;
    const auto shared = folder.path() / "shared";
    fs::create_directory(shared);
    // Group access sets this folder apart from a private one, so a call that tightened existing
    // parents would be noticed.
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const auto inner = shared / "data" / "ms_1";

    std::error_code error;
    ASSERT_TRUE(CreatePrivateFolders(inner, error)) << error.message();
    EXPECT_EQ(ModeOf(shared / "data"), fs::perms::owner_all);
    EXPECT_EQ(ModeOf(inner), fs::perms::owner_all);
    EXPECT_EQ(ModeOf(shared), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Folders that are already there count as success, so the call can be repeated.
    EXPECT_TRUE(CreatePrivateFolders(inner, error));

    WriteBytes(folder.path() / "file", {1});
    // A plain file in the way is a failure, both as the folder itself and as a parent of it.
    EXPECT_FALSE(CreatePrivateFolders(folder.path() / "file", error));
    EXPECT_FALSE(CreatePrivateFolders(folder.path() / "file" / "below", error));
}

// Only names of our own making go: the file, its kept-aside copy and files of other names stay.
TEST(AtomicFile, LeftoverTemporaryFilesOfOurNamingAreRemoved)
{
    TempFolder folder;
    const auto path = folder.path() / "pro.data";
    // Removal needs the store's full name, then ".tmp" and exactly eight lowercase hexadecimal
    // digits: seven, nine or uppercase digits keep a file, as does another store's name or a
    // prefix.
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"pro.data.tmp0123abcd", true},
        {"pro.data.tmpffffffff", true},
        {"pro.data", false},
        {"pro.data.bad", false},
        {"pro.data.tmp0123abc", false},
        {"pro.data.tmp0123abcde", false},
        {"pro.data.tmp0123ABCD", false},
        {"macro.data.tmp0123abcd", false},
        {"xpro.data.tmp0123abcd", false},
    };
    for (const auto& c : cases)
        WriteBytes(folder.path() / c.name, {1});
    // The name fits the pattern, but a folder is neither removed nor counted, so the result below
    // stays at 2.
    fs::create_directory(folder.path() / "pro.data.tmp00000000");

    EXPECT_EQ(RemoveLeftoverTemporaryFiles(path), 2u);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(folder.path() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(folder.path() / "pro.data.tmp00000000"));
    // A folder that does not exist has nothing to clear and gives 0.
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(folder.path() / "missing" / "pro.data"), 0u);
}

} // namespace
} // namespace velmorant
