#include "profile/atomic_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

bool Replace(const fs::path& path, const Bytes& first, const Bytes& second)
{
    const ByteView parts[] = {std::as_bytes(std::span{first}), std::as_bytes(std::span{second})};
    return ReplaceFileAtomically(path, parts);
}

std::size_t EntriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, NewContentReplacesTheFileAndNoTemporaryFileStays)
{
    TempFolder folder;
    const auto path = folder.path() / "store";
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
    EXPECT_EQ(EntriesIn(folder.path()), 2u);
}

TEST(AtomicFile, FailedRenameLeavesTheTargetAndNoTemporaryFile)
{
    TempFolder folder;
    const auto path = folder.path() / "store";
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
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (std::ofstream(folder.path() / "probe")) {
        fs::remove(folder.path() / "probe");
        GTEST_SKIP() << "permissions do not bind this user (root)";
    }

    EXPECT_FALSE(Replace(path, {1}, {2}));
    EXPECT_EQ(ReadBytes(path), (Bytes{7, 7}));
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

} // namespace
} // namespace velmorant
