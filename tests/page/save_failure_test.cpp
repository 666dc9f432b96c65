// A save that fails is told in the window once, retried with the next change and at exit, and
// the window says when everything is saved again.

#include "page/save_notice.h"
#include "profile/profile_store.h"
#include "tests/page/page_fixture.h"
#include "tests/support/file_bytes.h"
#include "ui/control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(SaveNotice, ShowsTheFirstFailureOfAStoreUntilEveryStoreSavesAgain)
{
    const auto full = std::make_error_code(std::errc::no_space_on_device);
    const auto denied = std::make_error_code(std::errc::permission_denied);
    // The rows are one sequence on a single notice, so each expectation rests on the rows above
    // it. Once pro.data has failed, further failures of it are silent, even with another error.
    // When pro.data saves again while macro.data still fails, a new line names macro.data; only
    // the last recovery gives a line with failing false and no name.
    const struct {
        const char* file;
        std::error_code error;
        bool shows; // a new line is shown
        bool failing; // ... and it tells of a failure
        const char* names; // the store it names
    } steps[] = {
        {"pro.data", {}, false, false, ""},
        {"pro.data", full, true, true, "pro.data"},
        {"pro.data", full, false, false, ""},
        {"pro.data", denied, false, false, ""},
        {"macro.data", denied, true, true, "macro.data"},
        {"pro.data", {}, true, true, "macro.data"},
        {"pro.data", {}, false, false, ""},
        {"macro.data", {}, true, false, ""},
        {"macro.data", {}, false, false, ""},
    };
    SaveNotice notice;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.file + std::string(" ") + step.error.message());
        const auto line = notice.Report(step.file, step.error);
        ASSERT_EQ(line.has_value(), step.shows);
        // Rows that expect no line leave their last two columns unused.
        if (line) {
            EXPECT_EQ(line->failing, step.failing);
            EXPECT_EQ(line->file, step.names);
        }
    }
    EXPECT_FALSE(notice.failing());
}

// A file where the store's folder must be: no save can succeed, whoever runs the test.
class SaveFailureTest : public testing::PageTest {
protected:
    // A plain file holds the path where the store's folder would go, which stops even root, as
    // permission bits would not.
    void PrepareSkin() override { testing::WriteBytes(Blocker(), {1}); }
    fs::path Blocker() const { return folder.path() / "Data" / "ms_1"; }
    fs::path Store() const { return ProfileStorePath(folder.path() / "Data"); }
    void RecordDpiStage(int stage)
    {
        // The change is drained before returning, so that callers can check the outcome of its
        // save at once.
        page().session().Record([stage](ProfileData& profile) { profile.dpi_stage = stage; });
        Drain();
    }
    int StoredDpiStage() const
    {
        // Reads the bytes on disk rather than the session's copy, skipping the head to reach the
        // profile. It needs a completely written store, so call it only after a save that should
        // have succeeded.
        const testing::Bytes file = testing::ReadBytes(Store());
        ProfileData profile;
        std::memcpy(&profile, file.data() + kProfileHeadSize, sizeof profile);
        return profile.dpi_stage;
    }
};

TEST_F(SaveFailureTest, AFailedFirstStartIsShownAndTheNextChangeSavesAndClearsIt)
{
    ui::Control& line = Control("ms_1_save_state");
    EXPECT_TRUE(line.IsVisible());
    EXPECT_THAT(line.Text().toStdString(), HasSubstr(Store().string()));
    const QString shown = line.Text();

    // The store is still blocked, so this second failure must leave the text as it was.
    RecordDpiStage(2);
    EXPECT_EQ(line.Text(), shown);
    EXPECT_FALSE(fs::exists(Store()));

    // With the path free, the next change both retries the save and clears the notice; reading
    // back 3 shows that the latest value was written.
    fs::remove(Blocker());
    RecordDpiStage(3);
    EXPECT_EQ(line.Text(), QStringLiteral("Settings saved again."));
    EXPECT_EQ(StoredDpiStage(), 3);
}

TEST_F(SaveFailureTest, WhatCouldNotBeSavedIsSavedAtExit)
{
    // This save fails, and no change follows once the path is free, so only Shutdown can have
    // written the 4.
    RecordDpiStage(4);
    fs::remove(Blocker());
    page().Shutdown();
    EXPECT_EQ(StoredDpiStage(), 4);
}

// The Data folder on a small file system of its own, filled up after the first start. Mounting
// one needs root; elsewhere the case is skipped.
class DiskFullTest : public testing::PageTest {
protected:
    void PrepareSkin() override
    {
        fs::create_directories(Data());
        // The mount is tried only as root, and a root that may not mount also ends with false,
        // which skips the test.
        mounted_ = geteuid() == 0 &&
                   mount("tmpfs", Data().c_str(), "tmpfs", 0, "size=512k,mode=0700") == 0;
    }
    void TearDown() override
    {
        // The page is torn down before its file system goes; the lazy unmount works even if
        // something there is still in use.
        testing::PageTest::TearDown();
        if (mounted_)
            umount2(Data().c_str(), MNT_DETACH);
    }
    fs::path Data() const { return folder.path() / "Data"; }
    fs::path Filler() const { return Data() / "filler"; }
    void FillUp()
    {
        // Writes until the disk is full, so call it only with the tmpfs mounted. Flushing each
        // block brings the error out, and the failed stream then ends the loop.
        std::ofstream filler(Filler(), std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }

    bool mounted_ = false;
};

TEST_F(DiskFullTest, ASaveOnAFullDiskKeepsTheOldStoreAndSaysSo)
{
    if (!mounted_)
        GTEST_SKIP() << "the disk-full case mounts a small tmpfs, which needs root";
    const fs::path store = ProfileStorePath(Data());
    // The first start must have left a complete store, or there would be no old content to compare
    // with.
    const testing::Bytes before = testing::ReadBytes(store);
    ASSERT_EQ(before.size(), kProfileHeadSize + kProfileDataSize);
    FillUp();

    page().session().Record([](ProfileData& profile) { profile.dpi_stage = 6; });
    Drain();
    ui::Control& line = Control("ms_1_save_state");
    EXPECT_TRUE(line.IsVisible());
    EXPECT_THAT(line.Text().toStdString(),
                HasSubstr(std::make_error_code(std::errc::no_space_on_device).message()));
    EXPECT_EQ(testing::ReadBytes(store), before);
    // One entry means that the failed save left no temporary file beside the store; the filler
    // lies a folder higher and is not counted.
    EXPECT_EQ(std::distance(fs::directory_iterator(store.parent_path()), {}), 1);

    fs::remove(Filler());
    page().session().Record([](ProfileData& profile) { profile.dpi_stage = 7; });
    Drain();
    EXPECT_EQ(line.Text(), QStringLiteral("Settings saved again."));
    EXPECT_NE(testing::ReadBytes(store), before);
}

} // namespace
} // namespace velmorant
