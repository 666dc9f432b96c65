/*
 * Checks loading and saving of the profile store, a head of fixed size followed by whole profile
 * blocks. Tests put prepared bytes on disk, load them through the fixture, and then look at the
 * status, the names, the head and what is on disk afterwards. A missing or empty store is replaced
 * by one default profile. A damaged one is first moved to a name ending in .bad and then written
 * anew from its whole blocks, and when it cannot be moved, it is left untouched. Values out of
 * range inside a whole block are corrected and do not count as damage.
 */
#include "profile/profile_defaults.h"
#include "profile/profile_store.h"
#include "tests/support/file_bytes.h"
#include "tests/support/new_profile.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmorant {
namespace {

using testing::Bytes;
using testing::BytesOfBlock;
using testing::NamedProfile;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr std::u16string_view kAddProfileText = u"Profile";

// A head whose reserved bytes are not zero, to see that they are carried.
Bytes PatternedHead(std::int32_t current_index)
{
    Bytes head(kProfileHeadSize);
    // The cast keeps the low byte, so the pattern wraps: byte 36 is 255 and byte 37 is 262 - 256 =
    // 6.
    for (std::size_t i = 0; i < head.size(); ++i)
        head[i] = static_cast<std::uint8_t>(i * 7 + 3);
    // The index goes in last, since the pattern would otherwise overwrite it.
    WriteCurrentIndex(head, current_index);
    return head;
}

// Builds the store as it lies on disk: the head, then the blocks in list order. No count is added,
// so the number of profiles follows from the length of the file.
Bytes StoreBytes(const Bytes& head, std::initializer_list<std::u16string_view> names)
{
    Bytes bytes = head;
    for (const std::u16string_view name : names) {
        const Bytes block = BytesOfBlock(*NamedProfile(name));
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    return bytes;
}

// Each test gets its own temporary folder, an empty list and an empty head, and loading fills the
// last two. The store's path is computed from the folder, so asking for it creates nothing.
class ProfileStoreTest : public ::testing::Test {
protected:
    std::filesystem::path StorePath() const { return ProfileStorePath(folder_.path()); }
    std::filesystem::path BadPath() const { return StorePath().string() + ".bad"; }
    StoreLoad Load() { return LoadProfileStore(folder_.path(), profiles_, head_, kAddProfileText); }
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> names;
        for (const auto& profile : profiles_)
            names.push_back(profile->profile_name.text());
        return names;
    }

    TempFolder folder_;
    ProfileList profiles_;
    std::vector<std::uint8_t> head_;
};

TEST_F(ProfileStoreTest, FirstStartWritesOneDefaultProfile)
{
    // Even the folder that holds the store is absent, so loading has to create it too.
    ASSERT_FALSE(std::filesystem::exists(StorePath().parent_path()));
    EXPECT_EQ(Load(), StoreLoad::kMissing);

    ASSERT_EQ(profiles_.size(), 1u);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Profile1"});
    EXPECT_EQ(ReadCurrentIndex(head_), 0);
    const Bytes file = ReadBytes(StorePath());
    // One block of 32992 bytes after a head of 164964.
    ASSERT_EQ(file.size(), 197956u);
    EXPECT_TRUE(
        std::all_of(file.begin(), file.begin() + kProfileHeadSize, [](auto b) { return b == 0; }));
    EXPECT_EQ(Bytes(file.begin() + kProfileHeadSize, file.end()),
              BytesOfBlock(*NamedProfile(u"Profile1")));
}

// What first start creates is private: other local users must not read profile names.
TEST_F(ProfileStoreTest, FirstStartCreatesAPrivateStoreInAPrivateFolder)
{
    namespace fs = std::filesystem;
    ASSERT_EQ(Load(), StoreLoad::kMissing);
    // The mask takes in the set-id and sticky bits as well, so the modes must be exactly 0600 here
    // and 0700 for the folder.
    EXPECT_EQ(fs::status(StorePath()).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(StorePath().parent_path()).permissions() & fs::perms::mask,
              fs::perms::owner_all);
}

TEST_F(ProfileStoreTest, LoadingRemovesTheTemporaryFilesOfInterruptedSaves)
{
    const Bytes file = StoreBytes(PatternedHead(0), {u"One"});
    WriteBytes(StorePath(), file);
    // The leftover sits beside the store and starts with its full name, followed by .tmp and some
    // more characters. Only it may go; the store itself must stay byte for byte.
    const auto leftover = StorePath().string() + ".tmp1a2b3c4d";
    WriteBytes(leftover, Bytes(100, 1));

    EXPECT_EQ(Load(), StoreLoad::kWhole);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(ReadBytes(StorePath()), file);
}

TEST_F(ProfileStoreTest, ThreeProfilesLoadInOrderAndSaveBackByteForByte)
{
    // Index 2 is the last valid one in a list of three, so it must survive the load.
    const Bytes file = StoreBytes(PatternedHead(2), {u"One", u"Two", u"Three"});
    WriteBytes(StorePath(), file);

    EXPECT_EQ(Load(), StoreLoad::kWhole);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"One", u"Two", u"Three"}));
    EXPECT_EQ(ReadCurrentIndex(head_), 2);
    EXPECT_FALSE(std::filesystem::exists(BadPath()));

    // The patterned head makes this compare cover the head bytes as well, which must return to
    // disk as they were read.
    ASSERT_TRUE(SaveProfileStore(folder_.path(), profiles_, head_));
    EXPECT_EQ(ReadBytes(StorePath()), file);
}

TEST_F(ProfileStoreTest, FilesThatAreNotWholeAreKeptAsideAndTheirWholeBlocksLoaded)
{
    struct Case {
        const char* what;
        Bytes file;
        StoreLoad status;
        std::vector<std::u16string> names;
        bool kept_aside;
    };
    Bytes trailing = StoreBytes(PatternedHead(1), {u"A", u"B"});
    // 1000 more bytes are less than a block, so the two whole profiles before them are still
    // usable.
    trailing.resize(trailing.size() + 1000, 0x77);
    // An empty file holds nothing worth keeping, so it counts as missing and leaves no .bad file.
    // Any other length that does not fit is a repair, with the old bytes kept.
    const Case cases[] = {
        {"empty", {}, StoreLoad::kMissing, {u"Profile1"}, false},
        {"shorter than the head", Bytes(100, 0x42), StoreLoad::kRepaired, {u"Profile1"}, true},
        {"a head and no block", PatternedHead(0), StoreLoad::kRepaired, {u"Profile1"}, true},
        {"part of a block after two", trailing, StoreLoad::kRepaired, {u"A", u"B"}, true},
    };
    for (const Case& c : cases) {
        // A folder for each case, so that a .bad file from an earlier one cannot be mistaken for
        // this one's.
        TempFolder folder;
        const auto path = ProfileStorePath(folder.path());
        WriteBytes(path, c.file);
        ProfileList profiles;
        std::vector<std::uint8_t> head;

        EXPECT_EQ(LoadProfileStore(folder.path(), profiles, head, kAddProfileText), c.status)
            << c.what;
        std::vector<std::u16string> names;
        for (const auto& profile : profiles)
            names.push_back(profile->profile_name.text());
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(std::filesystem::exists(path.string() + ".bad"), c.kept_aside) << c.what;
        if (c.kept_aside) {
            EXPECT_EQ(ReadBytes(path.string() + ".bad"), c.file) << c.what;
        }
        // The rewritten store is whole again and loads as it was left.
        EXPECT_EQ(ReadBytes(path).size(), kProfileHeadSize + profiles.size() * kProfileDataSize)
            << c.what;
        // A second load must find nothing left to repair.
        ProfileList reloaded;
        EXPECT_EQ(LoadProfileStore(folder.path(), reloaded, head, kAddProfileText),
                  StoreLoad::kWhole)
            << c.what;
        EXPECT_EQ(reloaded.size(), profiles.size()) << c.what;
    }
}

TEST_F(ProfileStoreTest, HeadBytesOfAStoreWithATornBlockAreCarried)
{
    Bytes file = StoreBytes(PatternedHead(1), {u"A", u"B"});
    // One missing byte makes the whole last block unusable, so B is dropped and only A is loaded.
    file.resize(file.size() - 1);
    WriteBytes(StorePath(), file);

    EXPECT_EQ(Load(), StoreLoad::kRepaired);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"A"});
    // The head is expected unchanged but for the index, which pointed at the dropped B and falls
    // back to 0.
    Bytes expected_head = PatternedHead(0);
    EXPECT_EQ(head_, expected_head) << "index 1 is outside a list of one";
}

TEST_F(ProfileStoreTest, DamagedStoreThatCannotBeKeptAsideIsLeftAsItIs)
{
    Bytes file = StoreBytes(PatternedHead(0), {u"A"});
    file.push_back(0x01);
    WriteBytes(StorePath(), file);
    const auto store_folder = StorePath().parent_path();
    // Without write permission on the folder, nothing in it can be renamed or created, while the
    // store can still be read.
    std::filesystem::permissions(store_folder, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec);
    // The root user can write in spite of the permissions. The probe finds that out, cleans up
    // after itself and skips the test, which could not fail a rename that way.
    if (std::ofstream(store_folder / "probe")) {
        std::filesystem::remove(store_folder / "probe");
        GTEST_SKIP() << "permissions do not bind this user (root)";
    }

    // The whole blocks are still loaded for use in memory. The file is not rewritten, because that
    // would destroy the only copy of the damaged bytes.
    EXPECT_EQ(Load(), StoreLoad::kDamaged);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"A"});
    EXPECT_EQ(ReadBytes(StorePath()), file);
    EXPECT_FALSE(std::filesystem::exists(BadPath()));
}

TEST_F(ProfileStoreTest, StoreThatCannotBeReadIsMovedAsideBeforeAFreshOneIsWritten)
{
    const Bytes file = StoreBytes(PatternedHead(0), {u"A"});
    WriteBytes(StorePath(), file);
    // A file without permissions cannot be opened, but it can still be renamed, since that depends
    // on the folder.
    std::filesystem::permissions(StorePath(), std::filesystem::perms::none);
    if (std::ifstream(StorePath()))
        GTEST_SKIP() << "permissions do not bind this user (root)";

    EXPECT_EQ(Load(), StoreLoad::kRepaired);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Profile1"});
    // The permissions move along with the renamed file, so reading has to be allowed again before
    // the bytes can be compared.
    std::filesystem::permissions(BadPath(), std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadBytes(BadPath()), file);
    EXPECT_EQ(ReadBytes(StorePath()).size(), kProfileHeadSize + kProfileDataSize);
}

TEST_F(ProfileStoreTest, CurrentIndexOutsideTheListBecomesZero)
{
    // For three profiles, 3 is the first index past the end. A bad index alone leaves the status
    // whole and costs no profile.
    for (const std::int32_t index : {3, -1, 0x7FFFFFFF}) {
        WriteBytes(StorePath(), StoreBytes(PatternedHead(index), {u"A", u"B", u"C"}));
        // The list is shared by the three rounds and emptied here, so the size below is about this
        // load alone.
        profiles_.clear();
        EXPECT_EQ(Load(), StoreLoad::kWhole) << index;
        EXPECT_EQ(ReadCurrentIndex(head_), 0) << index;
        EXPECT_EQ(profiles_.size(), 3u);
    }
}

TEST_F(ProfileStoreTest, LoadedBlocksAreSanitized)
{
    auto wild = NamedProfile(u"");
    // Every unit is filled, so the name has no terminator. Loading must put one in the last of the
    // 100 units, which leaves 99 letters.
    for (auto& unit : wild->profile_name.units)
        unit = u'W';
    wild->dpi_x[2] = 250;
    wild->dpi_y[2] = 250;
    wild->dpi_stage = 12;
    wild->buttons[3].macro_event_count = 200;
    Bytes file = PatternedHead(0);
    const Bytes block = BytesOfBlock(*wild);
    file.insert(file.end(), block.begin(), block.end());
    WriteBytes(StorePath(), file);

    // The file has the right length, so the status is whole although several values had to be
    // corrected.
    EXPECT_EQ(Load(), StoreLoad::kWhole);
    const ProfileData& loaded = *profiles_.at(0);
    EXPECT_EQ(loaded.profile_name.text(), std::u16string(99, u'W'));
    EXPECT_EQ(loaded.dpi_x[2], 220);
    EXPECT_EQ(loaded.dpi_y[2], 220);
    EXPECT_EQ(loaded.dpi_stage, 7);
    EXPECT_EQ(loaded.buttons[3].macro_event_count, 46);
}

TEST_F(ProfileStoreTest, DefaultProfileNameTakesTheNextNumberMadeUnique)
{
    profiles_.push_back(NamedProfile(u"Mine"));
    profiles_.push_back(NamedProfile(u"profile3"));
    // With two profiles in the list the next number is 3. Profile3 is already taken by profile3,
    // as case is ignored, so _1 is added.
    ProfileData& added = AddDefaultProfile(profiles_, kAddProfileText);
    EXPECT_EQ(added.profile_name.text(), u"Profile3_1");
    // The new profile is added at the end, and the reference returned is to the one in the list,
    // not to a copy.
    EXPECT_EQ(&added, profiles_.back().get());
    EXPECT_EQ(added.buttons[4].function_code, 57);
}

TEST_F(ProfileStoreTest, SaveThatCannotWriteReportsFalseAndChangesNothing)
{
    profiles_.push_back(NamedProfile(u"A"));
    head_.assign(kProfileHeadSize, 0);

    // "ms_1" is a file, so the store cannot be made.
    WriteBytes(StorePath().parent_path(), {1, 2, 3});
    EXPECT_FALSE(SaveProfileStore(folder_.path(), profiles_, head_));
    EXPECT_EQ(ReadBytes(StorePath().parent_path()), (Bytes{1, 2, 3}));
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"A"});

    // A head of the wrong size would break the format: refused before anything is written.
    std::filesystem::remove(StorePath().parent_path());
    // The blocking file is gone by now, so the size of the head is the only reason left to refuse.
    const std::vector<std::uint8_t> short_head(kProfileHeadSize - 1);
    EXPECT_FALSE(SaveProfileStore(folder_.path(), profiles_, short_head));
    EXPECT_FALSE(std::filesystem::exists(StorePath()));
}

} // namespace
} // namespace velmorant
