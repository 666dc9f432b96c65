/*
 * Exercises a session that holds a current and an applied copy of a profile, writes the store
 * through the callback given to its constructor, and is used from several threads. Apart from the
 * test of an unloaded session, the tests load two new profiles with a stored head, change them
 * through the session, then compare the copies or the images the callback received. The callbacks
 * capture locals by reference, so those locals are declared before the session and outlive it.
 */
#include "profile/profile_defaults.h"
#include "protocol/profile_session.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmorant {
namespace {

ProfileList TwoProfiles()
{
    ProfileList profiles;
    for (const char16_t* name : {u"One", u"Two"}) {
        profiles.push_back(std::make_unique<ProfileData>());
        MakeNewProfile(*profiles.back(), name);
    }
    return profiles;
}

// Builds a stored head with the profile index in its leading bytes and a marker in its last byte.
// Writing and reading the index both go through LeInt32, here and in IndexIn, so the tests need
// not know its byte layout.
std::vector<std::uint8_t> HeadWithIndex(std::int32_t index)
{
    std::vector<std::uint8_t> head(kProfileHeadSize, 0);
    const LeInt32 stored = index;
    std::memcpy(head.data(), &stored, sizeof stored);
    head.back() = 0x5A; // head_reserved is carried through unchanged
    return head;
}

std::int32_t IndexIn(const std::vector<std::uint8_t>& head)
{
    LeInt32 stored;
    std::memcpy(&stored, head.data(), sizeof stored);
    return stored;
}

TEST(ProfileSession, LoadSelectsTheStoredProfileAndKeepsTheHead)
{
    struct Case {
        std::int32_t stored, expected;
    };
    // An index outside the list is moved to the nearer end: with two profiles, 7 becomes 1 and -3
    // becomes 0.
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{7, 1}, Case{-3, 0}}) {
        SCOPED_TRACE(c.stored);
        std::vector<StoreImage> saved;
        ProfileSession session([&](const StoreImage& image) {
            // The checks below read only the head, so the profile list of the kept image stays
            // empty.
            saved.push_back({image.head, {}});
            return true;
        });
        session.Load(TwoProfiles(), HeadWithIndex(c.stored));
        EXPECT_EQ(session.current_index(), c.expected);
        EXPECT_TRUE(session.full_apply());
        // A load leaves both copies equal and still sets full_apply(), a request that comparing
        // the copies would not show.
        const ProfileData current = session.CurrentProfile();
        const ProfileData applied = session.AppliedProfile();
        EXPECT_EQ(std::memcmp(&current, &applied, sizeof current), 0);

        session.SaveStore();
        ASSERT_EQ(saved.size(), 1u);
        // The corrected index is what gets written: a head loaded with 7 is saved with 1.
        EXPECT_EQ(IndexIn(saved[0].head), c.expected);
        EXPECT_EQ(saved[0].head.back(), 0x5A);
    }
}

TEST(ProfileSession, RecordGoesIntoBothCopiesAndSavesButEditDoesNeither)
{
    int saves = 0;
    // The comma operator counts the call first and then returns true, which reports the save as
    // done.
    ProfileSession session([&](const StoreImage&) { return ++saves, true; });
    session.Load(TwoProfiles(), HeadWithIndex(0));

    session.Edit([](ProfileData& p) { p.dpi_stage = 5; });
    EXPECT_EQ(saves, 0);
    // Holds only while a new profile starts with a dpi_stage other than 5.
    EXPECT_NE(session.AppliedProfile().dpi_stage, 5);

    session.Record([](ProfileData& p) { p.polling_rate = 1; });
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(session.AppliedProfile().polling_rate, 1);
    EXPECT_EQ(session.CurrentProfile().polling_rate, 1);
    // The user's edit was not applied yet: it is still a difference, so the next apply sends it.
    EXPECT_NE(session.AppliedProfile().dpi_stage, 5);
    EXPECT_EQ(session.CurrentProfile().dpi_stage, 5);
}

TEST(ProfileSession, NothingToApplyOrSaveBeforeALoad)
{
    int saves = 0;
    ProfileSession session([&](const StoreImage&) { return ++saves, true; });
    session.Edit([](ProfileData& p) { p.dpi_stage = 5; });
    session.SaveStore();
    EXPECT_FALSE(session.BeginApply().has_value());
    EXPECT_EQ(saves, 0);
}

TEST(ProfileSession, AFailedSaveIsWrittenByTheNextOne)
{
    // Each save uses up one answer: the first is refused, the second accepted. The test relies on
    // exactly two saves, as front() needs an element.
    std::vector<bool> answers = {false, true};
    std::vector<std::int32_t> written;
    ProfileSession session([&](const StoreImage& image) {
        written.push_back(image.profiles[0]->dpi_stage);
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    session.Load(TwoProfiles(), HeadWithIndex(0));
    session.Record([](ProfileData& p) { p.dpi_stage = 3; });
    session.SaveStore();
    // The first 3 is the refused save made by Record, the second the repeat through SaveStore.
    EXPECT_EQ(written, (std::vector<std::int32_t>{3, 3}));
}

// Saves from several threads: each written image is newer than the one before, and the last
// one written is the final state.
TEST(ProfileSession, NoSaveWritesAnOlderStateOverANewerOne)
{
    std::mutex written_mutex;
    std::vector<std::int32_t> written;
    std::mutex gate_mutex;
    std::condition_variable gate_opened;
    bool gate_open = false;
    ProfileSession session([&](const StoreImage& image) {
        {
            // The first save blocks until every thread has its own image waiting.
            std::unique_lock gate(gate_mutex);
            // The predicate lets saves that arrive after the opening pass at once, and sends a
            // spurious wakeup back to waiting.
            gate_opened.wait(gate, [&] { return gate_open; });
        }
        std::lock_guard lock(written_mutex);
        written.push_back(image.profiles[0]->reserved_value_1);
        return true;
    });
    session.Load(TwoProfiles(), HeadWithIndex(0));

    // Each record raises the value by one under the session's lock, so it follows the order of
    // the states.
    const std::int32_t first = session.CurrentProfile().reserved_value_1;
    constexpr int kThreads = 4;
    constexpr int kRecordsEach = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRecordsEach; ++i)
                session.Record([](ProfileData& p) { p.reserved_value_1 = p.reserved_value_1 + 1; });
        });
    }
    {
        // The flag changes under the mutex, so a save that has just found the gate closed cannot
        // fall asleep after the notification and miss it.
        std::lock_guard gate(gate_mutex);
        gate_open = true;
    }
    gate_opened.notify_all();
    for (auto& thread : threads)
        thread.join();

    // Fatal, because back() below needs at least one element.
    ASSERT_FALSE(written.empty());
    for (std::size_t i = 1; i < written.size(); ++i)
        EXPECT_LT(written[i - 1], written[i]) << "write " << i;
    // 4 threads with 25 records each raise the value by 100. The number of writes is left open;
    // only their order and the last value are fixed.
    EXPECT_EQ(written.back(), first + kThreads * kRecordsEach);
}

// The UI thread edits and records while the apply thread applies: every edit ends up applied
// by a later apply, and the last save holds the last state.
TEST(ProfileSession, EditsRacingAppliesAreNeverLost)
{
    std::mutex written_mutex;
    std::vector<std::int32_t> last_written;
    ProfileSession session([&](const StoreImage& image) {
        std::lock_guard lock(written_mutex);
        // Each save replaces the list, so what remains at the end is the newest image written.
        last_written.clear();
        for (const auto& profile : image.profiles)
            last_written.push_back(profile->reserved_value_1);
        return true;
    });
    session.Load(TwoProfiles(), HeadWithIndex(0));

    constexpr int kEdits = 200;
    std::thread ui([&] {
        for (int i = 1; i <= kEdits; ++i) {
            // Every tenth edit changes the profile first: 10 selects profile 1, 20 selects profile
            // 0. Edit 200 therefore goes into profile 0.
            if (i % 10 == 0)
                session.SelectProfile(i % 20 == 0 ? 0 : 1);
            session.Edit([&](ProfileData& p) { p.reserved_value_1 = i; });
        }
    });
    std::thread apply([&] {
        for (int i = 0; i < kEdits / 2; ++i) {
            auto snapshot = session.BeginApply();
            // A loaded session has to give a snapshot on every call, even when no edit came in
            // between. A failed ASSERT leaves only this thread's function, not the test.
            ASSERT_TRUE(snapshot.has_value());
            session.FinishApply(*snapshot, {}, true);
        }
    });
    ui.join();
    apply.join();

    // The request the last edit posted.
    const auto snapshot = session.BeginApply();
    ASSERT_TRUE(snapshot.has_value());
    session.FinishApply(*snapshot, {}, true);
    const ProfileData current = session.CurrentProfile();
    const ProfileData applied = session.AppliedProfile();
    // Both threads have ended, so this apply takes in everything still open: the copies must match
    // and the full apply must be settled.
    EXPECT_EQ(std::memcmp(&current, &applied, sizeof current), 0);
    EXPECT_FALSE(session.full_apply());
    EXPECT_EQ(current.reserved_value_1, kEdits);

    std::vector<std::int32_t> in_memory;
    // Used here only to read: it hands out the whole list, including the profile that is not
    // selected, which CurrentProfile() would not show.
    session.EditList([&](ProfileList& profiles, std::int32_t&) {
        for (const auto& profile : profiles)
            in_memory.push_back(profile->reserved_value_1);
    });
    // Locked only after EditList has returned, since the save callback takes the same mutex.
    std::lock_guard lock(written_mutex);
    EXPECT_EQ(last_written, in_memory);
}

} // namespace
} // namespace velmorant
