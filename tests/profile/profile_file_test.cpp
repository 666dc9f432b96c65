/*
 * Checks reading and writing a single profile as a file of its own. Such a file is the bare block
 * without a header, so its length is the only sign that it is a profile, and a file of any other
 * tested length is refused. A reader returns null and fills in an error text on failure. On
 * success the error stays empty and the block has been brought into range.
 */
#include "profile/profile_defaults.h"
#include "profile/profile_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/new_profile.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmorant {
namespace {

using testing::BytesOfBlock;
using testing::NamedProfile;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

TEST(ProfileFile, WritesExactlyOneBlockAndReadsItBack)
{
    TempFolder folder;
    const auto path = folder.path() / "mine.pro";
    auto profile = NamedProfile(u"Mine");
    profile->light_mode = 3;

    ASSERT_TRUE(WriteProfileFile(path, *profile));
    EXPECT_EQ(ReadBytes(path), BytesOfBlock(*profile));

    std::string error;
    const auto read = ReadProfileFile(path, error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(BytesOfBlock(*read), BytesOfBlock(*profile));
    EXPECT_TRUE(error.empty());
}

TEST(ProfileFile, RefusesEveryOtherLengthWithItsSize)
{
    TempFolder folder;
    const auto path = folder.path() / "odd.pro";
    // The lengths include one byte to either side of the right one, and two whole blocks, because
    // a single profile file must not be taken for a list. The message has to name both the length
    // found and the 32992 bytes expected.
    for (const std::size_t length : {std::size_t{0}, std::size_t{100}, kProfileDataSize - 1,
                                     kProfileDataSize + 1, 2 * kProfileDataSize}) {
        WriteBytes(path, testing::Bytes(length, 0x11));
        std::string error;
        EXPECT_EQ(ReadProfileFile(path, error), nullptr) << length;
        EXPECT_NE(error.find(std::to_string(length) + " bytes"), std::string::npos) << error;
        EXPECT_NE(error.find("32992"), std::string::npos) << error;
    }
}

TEST(ProfileFile, MissingFileAndFolderAreClearErrors)
{
    TempFolder folder;
    std::string error;
    EXPECT_EQ(ReadProfileFile(folder.path() / "none.pro", error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    // The text of the first failure is cleared, or it would satisfy the check below by itself.
    error.clear();
    EXPECT_EQ(ReadProfileFile(folder.path(), error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(ProfileFile, ReadBlockIsSanitized)
{
    TempFolder folder;
    const auto path = folder.path() / "wild.pro";
    auto profile = NamedProfile(u"Wild");
    profile->dpi_stage = 9;
    // The bytes are written directly, so the stage of 9 stands in the file and the 7 read back can
    // only come from the reader.
    WriteBytes(path, BytesOfBlock(*profile));

    std::string error;
    const auto read = ReadProfileFile(path, error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->dpi_stage, 7);
}

TEST(ProfileFile, FailedWriteLeavesNoFile)
{
    TempFolder folder;
    // The parent folder does not exist, and the writer must fail without creating it.
    const auto path = folder.path() / "missing-folder" / "mine.pro";
    EXPECT_FALSE(WriteProfileFile(path, *NamedProfile(u"Mine")));
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
}

} // namespace
} // namespace velmorant
