// The program itself killed (SIGKILL) at each step of a save of its profile store, then started
// again: no profile is lost or torn, and the leftover of the interrupted save is removed. The
// steps are found by a library preloaded into the unchanged program (save_kill_preload.cpp), so
// every kill lands exactly where it is meant to.

#include "profile/profile_data.h"
#include "profile/profile_defaults.h"
#include "profile/profile_store.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

constexpr int kProfiles = 5;
constexpr int kCurrent = 3;
// Well above a start and its full apply by cable under the sanitizers.
constexpr auto kPatience = std::chrono::seconds(60);

bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string FileText(const fs::path& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::size_t Count(const std::string& text, const std::string& line)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

std::size_t DpiStageAt(int profile)
{
    return kProfileHeadSize + static_cast<std::size_t>(profile) * kProfileDataSize +
           offsetof(ProfileData, dpi_stage);
}

std::int32_t DpiStage(const Bytes& store)
{
    std::int32_t stage = 0;
    std::memcpy(&stage, store.data() + DpiStageAt(kCurrent), sizeof stage);
    return stage;
}

Bytes WithDpiStage(Bytes store, std::int32_t stage)
{
    std::memcpy(store.data() + DpiStageAt(kCurrent), &stage, sizeof stage);
    return store;
}

std::vector<fs::path> Leftovers(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("pro.data.tmp"))
            found.push_back(entry.path());
    }
    return found;
}

// Five profiles of their own names and DPI, the fourth current: what a lost, swapped or torn
// block would show.
void WriteStore(const fs::path& data_folder)
{
    ProfileList profiles;
    for (int k = 0; k < kProfiles; ++k) {
        auto profile = std::make_unique<ProfileData>();
        MakeNewProfile(*profile, u"Kill " + std::u16string(1, static_cast<char16_t>(u'1' + k)));
        profile->dpi_x[0] = 20 + k;
        profiles.push_back(std::move(profile));
    }
    std::vector<std::uint8_t> head(kProfileHeadSize, 0);
    WriteCurrentIndex(head, kCurrent);
    ASSERT_TRUE(SaveProfileStore(data_folder, profiles, head));
}

// The loaded store holds the profiles as written, whole.
void ExpectProfilesKept(const fs::path& data_folder)
{
    ProfileList profiles;
    std::vector<std::uint8_t> head;
    EXPECT_EQ(LoadProfileStore(data_folder, profiles, head, u"Profile"), StoreLoad::kWhole);
    ASSERT_EQ(profiles.size(), static_cast<std::size_t>(kProfiles));
    EXPECT_EQ(ReadCurrentIndex(head), kCurrent);
    for (int k = 0; k < kProfiles; ++k) {
        EXPECT_EQ(profiles[k]->profile_name.text(),
                  u"Kill " + std::u16string(1, static_cast<char16_t>(u'1' + k)));
        EXPECT_EQ(profiles[k]->dpi_x[0], 20 + k);
    }
}

// The program from `bin` against the mouse, offscreen; with a step given, the preloaded library
// kills it there once `armed` exists. Its notes say when a save finished and where it was killed.
class KillableProgram {
public:
    KillableProgram(const fs::path& bin, const fs::path& work, const fs::path& mouse_socket,
                    const std::string& step)
        : notes_(work / ("saves-" + step)), armed_(work / ("armed-" + step)),
          process_({"/bin/sh", "-c", "exec env \"$@\" 2>>\"$0\"", (work / "program.log").string(),
                    "LD_PRELOAD=" VELMORANT_SAVE_KILL_PRELOAD, "VELMORANT_TEST_KILL_AT=" + step,
                    "VELMORANT_TEST_KILL_ARMED=" + armed_.string(),
                    "VELMORANT_TEST_SAVES=" + notes_.string(),
                    // The preloaded library comes before the sanitizer's runtime.
                    "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                    "QT_QPA_PLATFORM=offscreen", "VELMORANT_VIRTUAL_MOUSE=" + mouse_socket.string(),
                    "VELMORANT_INSTANCE_NAME=velmorant-save-kill-" + std::to_string(getpid()),
                    (bin / "velmorant").string()})
    {}

    bool started() const { return process_.started(); }
    std::size_t Saves() const { return Count(FileText(notes_), "saved\n"); }
    bool Killed() const { return FileText(notes_).find("killed at ") != std::string::npos; }
    void Arm() const { std::ofstream(armed_).put('1'); }
    int Stop() { return process_.Stop(); }

private:
    fs::path notes_;
    fs::path armed_;
    testing::ChildProcess process_;
};

struct KillStep {
    const char* step;
    bool store_replaced; // whether the kill came after the rename
};

constexpr KillStep kSteps[] = {
    {"open", false}, {"write", false}, {"fsync", false}, {"rename", false}, {"renamed", true},
};

TEST(ProgramSaveKillTest, AKillAtAnyStepOfASaveLosesNoProfileAndTheNextStartCleansUp)
{
    const testing::TempFolder folder;
    const fs::path bin = testing::CopyRuntimeFolder(folder.path());
    const fs::path data = bin / "Data";
    const fs::path ms_1 = data / "ms_1";
    WriteStore(data);
    const testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", {"--cable"});
    ASSERT_TRUE(mouse.running());

    for (const KillStep& kill : kSteps) {
        SCOPED_TRACE(kill.step);
        KillableProgram program(bin, folder.path(), mouse.socket(), kill.step);
        ASSERT_TRUE(program.started());
        // The start loads the store, removing what an earlier kill left, and saves once its full
        // apply has reached the mouse; from then on nothing saves until the mouse changes stage.
        ASSERT_TRUE(WaitUntil([&] { return program.Saves() >= 1; }));
        EXPECT_TRUE(Leftovers(ms_1).empty());
        ExpectProfilesKept(data);
        const Bytes before = testing::ReadBytes(ms_1 / "pro.data");
        const std::int32_t pressed = DpiStage(before) == 2 ? 4 : 3;

        program.Arm();
        ASSERT_TRUE(WaitUntil([&] {
            mouse.Control({"press-dpi", std::to_string(pressed)});
            return program.Killed();
        }));
        EXPECT_EQ(program.Stop(), -1) << "the program ended by itself";

        // Byte for byte the store before the save or the one it was writing, nothing between.
        const Bytes after = testing::ReadBytes(ms_1 / "pro.data");
        EXPECT_TRUE(after == (kill.store_replaced ? WithDpiStage(before, pressed - 1) : before));
        EXPECT_EQ(Leftovers(ms_1).empty(), kill.store_replaced);
    }

    KillableProgram last(bin, folder.path(), mouse.socket(), "none");
    ASSERT_TRUE(last.started());
    ASSERT_TRUE(WaitUntil([&] { return last.Saves() >= 1; }));
    EXPECT_TRUE(Leftovers(ms_1).empty());
    ExpectProfilesKept(data);
    EXPECT_EQ(last.Stop(), 0);
}

} // namespace
} // namespace velmorant
