// Saves killed at any moment: the store holds the old save or the new one whole, never a mix,
// and the temporary files the kills leave are gone after the next load.

#include "profile/profile_store.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Must equal the number of profiles the saver writes, or every store would be taken for a torn
// one.
constexpr int kProfiles = 10;
// The test ends at this many kills or at the time bound, whichever comes first.
constexpr int kMostKills = 300;
constexpr auto kTimeBound = std::chrono::seconds(20);
// Byte offset of the stamped field within a profile block.
constexpr std::size_t kStampInProfile = 2200; // reserved_value_1

std::int32_t StampAt(const testing::Bytes& file, std::size_t offset)
{
    std::int32_t stamp = 0;
    std::memcpy(&stamp, file.data() + offset, sizeof stamp);
    return stamp;
}

// The number of the save the store holds, or -1 when it is not one whole save.
std::int32_t WholeSave(const fs::path& store)
{
    // The length is checked before any stamp is read, so the offsets below lie inside the file.
    // Each save writes one number into the head, at byte 4, and into all ten profiles, so two
    // different numbers mean a mix of two saves.
    const testing::Bytes file = testing::ReadBytes(store);
    if (file.size() != kProfileHeadSize + kProfiles * kProfileDataSize)
        return -1;
    const std::int32_t stamp = StampAt(file, 4);
    for (int i = 0; i < kProfiles; ++i) {
        if (StampAt(file, kProfileHeadSize + i * kProfileDataSize + kStampInProfile) != stamp)
            return -1;
    }
    return stamp;
}

std::size_t TemporaryFiles(const fs::path& folder)
{
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().find(".tmp") != std::string::npos;
    return count;
}

pid_t StartSaver(const fs::path& data_folder, int first_number)
{
    // Both strings are made before the fork, so the child does nothing but start the program. If
    // that fails it leaves with 127, and the test sees a saver that ended by itself.
    const std::string folder = data_folder.string();
    const std::string number = std::to_string(first_number);
    const pid_t pid = fork();
    if (pid == 0) {
        execl(STORE_SAVER_PATH, STORE_SAVER_PATH, folder.c_str(), number.c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

TEST(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewStoreAndLoadingClearsItsLeftovers)
{
    testing::TempFolder folder;
    const fs::path store = ProfileStorePath(folder.path());
    // The fixed seed repeats the same pauses in each run, though where in a save the kill lands
    // still varies.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause_us(0, 30000);

    int kills = 0;
    int leftovers_seen = 0;
    std::int32_t last = -1;
    const auto deadline = Clock::now() + kTimeBound;
    while (kills < kMostKills && Clock::now() < deadline) {
        // Each saver has a range of its own, the first from 1000000 and the second from 2000000,
        // so the number in the store tells which one wrote it.
        const int first_number = (kills + 1) * 1000000;
        const pid_t saver = StartSaver(folder.path(), first_number);
        ASSERT_GT(saver, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
        kill(saver, SIGKILL);
        int status = 0;
        // Waiting for the saver to end makes sure that nothing writes to the folder while it is
        // examined.
        waitpid(saver, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself: " << status;
        ++kills;
        if (!fs::exists(store))
            continue; // killed before its first save
        const std::int32_t held = WholeSave(store);
        ASSERT_NE(held, -1) << "torn store after kill " << kills;
        // Either the saver died before finishing a save, and the store is the one seen last, or it
        // holds a save of this saver. With 1000007 seen last, the second saver may leave 1000007
        // or anything from 2000000 up.
        ASSERT_TRUE(held == last || held >= first_number) << "an older save came back";
        last = held;

        // Leftovers are counted before the load, which removes them.
        leftovers_seen += TemporaryFiles(store.parent_path()) != 0;
        ProfileList profiles;
        std::vector<std::uint8_t> head;
        ASSERT_EQ(LoadProfileStore(folder.path(), profiles, head, u"Profile"), StoreLoad::kWhole);
        ASSERT_EQ(TemporaryFiles(store.parent_path()), 0u) << "after kill " << kills;
    }
    std::cout << "[          ] " << kills << " kills during saves, " << leftovers_seen
              << " of them left a temporary file, none a torn store\n";
    // With too few kills the result would say little, so a run that reached fewer than 50 in its
    // time fails.
    EXPECT_GE(kills, 50);
}

} // namespace
} // namespace velmorant
