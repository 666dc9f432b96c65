/*
 * Posts requests to an ApplyThread and counts how often its callback runs. The first test shows
 * that requests lead to an apply only while a connection is up, the second that applies run one
 * after another. Both rely on the thread's destructor, which lets the queued requests finish
 * before it returns, so the counts are read after the inner scope.
 */
#include "abi/messages.h"
#include "device/apply_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace velmorant {
namespace {

TEST(ApplyThread, AppliesForEachRequestOnlyWhileAConnectionIsUp)
{
    struct Case {
        const char* name;
        std::int32_t wired, receiver, ble;
        int applies;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0},  {"all detached", 2, 2, 0, 0}, {"cable", 1, 0, 0, 3},
        {"receiver", 2, 1, 0, 3}, {"ble", 0, 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionState state;
        state.wired_state = c.wired;
        state.receiver_state = c.receiver;
        state.ble_connected = c.ble;
        std::atomic<int> applies = 0;
        {
            ApplyThread thread(state, [&] { ++applies; });
            for (int i = 0; i < 3; ++i) {
                // Six messages are posted in total but three applies expected: MSG_APPLY starts
                // one, as the next test shows by itself, and MSG_APPLY_REQUEST adds none.
                thread.PostThreadMessage(MSG_APPLY);
                thread.PostThreadMessage(MSG_APPLY_REQUEST);
            }
        } // WM_QUIT comes after the requests already queued
        EXPECT_EQ(applies, c.applies);
    }
}

// A request posted while an apply runs waits for it instead of running beside it.
TEST(ApplyThread, RequestsDuringAnApplyWaitTheirTurn)
{
    ConnectionState state;
    state.wired_state = kAttached;
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    int started = 0;
    int running = 0;
    int most_running = 0;
    {
        ApplyThread thread(state, [&] {
            std::unique_lock lock(mutex);
            ++started;
            // Waiting below releases the mutex, so a second apply running alongside could get in
            // here and raise this to 2.
            most_running = std::max(most_running, ++running);
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            --running;
        });
        thread.PostThreadMessage(MSG_APPLY);
        // Declared after the thread, so it is destroyed first. The mutex is then free when the
        // thread's destructor waits for the applies, which need it to finish.
        std::unique_lock lock(mutex);
        // Makes sure the first apply is under way before the other two requests are posted.
        changed.wait(lock, [&] { return started == 1; });
        thread.PostThreadMessage(MSG_APPLY);
        thread.PostThreadMessage(MSG_APPLY);
        release = true;
        changed.notify_all();
    }
    EXPECT_EQ(started, 3);
    EXPECT_EQ(most_running, 1);
}

} // namespace
} // namespace velmorant
