/*
 * Checks a message queue that several threads post to and one thread reads. Posters tag messages
 * with their own number and a running count, so the reader can check each poster's order without
 * assuming how the posters interleave.
 */
#include "abi/messages.h"
#include "platform/thread_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace velmorant {
namespace {

TEST(ThreadMessageQueue, DeliversEveryPosterInOrderUntilQuit)
{
    ThreadMessageQueue queue;
    constexpr int kPosters = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> posters;
    for (int poster = 0; poster < kPosters; ++poster) {
        posters.emplace_back([&queue, poster] {
            for (int i = 0; i < kEach; ++i)
                queue.PostThreadMessage(MSG_APPLY, static_cast<std::uintptr_t>(poster), -i);
        });
    }
    // Joining first puts WM_QUIT behind all 800 messages; posted earlier, it would end the loop
    // below too soon.
    for (auto& poster : posters)
        poster.join();
    queue.PostThreadMessage(WM_QUIT);
    queue.PostThreadMessage(MSG_APPLY, 99);

    std::vector<std::intptr_t> next(kPosters, 0);
    ThreadMessage message;
    int taken = 0;
    while (queue.GetMessage(message)) {
        ASSERT_EQ(message.message, MSG_APPLY);
        ASSERT_LT(message.wparam, static_cast<std::uintptr_t>(kPosters));
        // Each poster sends 0, -1, -2 and so on, so a lost, repeated or reordered message breaks
        // its countdown.
        EXPECT_EQ(message.lparam, next[message.wparam]--);
        ++taken;
    }
    EXPECT_EQ(taken, kPosters * kEach);
    EXPECT_EQ(message.message, WM_QUIT);
    // What was posted after WM_QUIT is still there for a later loop.
    ASSERT_TRUE(queue.GetMessage(message));
    EXPECT_EQ(message.wparam, 99u);
}

TEST(ThreadMessageQueue, GetMessageWaitsForAPost)
{
    ThreadMessageQueue queue;
    ThreadMessage message;
    std::thread reader([&] { queue.GetMessage(message); });
    queue.PostThreadMessage(MSG_APPLY_REQUEST, 1, 2);
    // The message is read only after the join, when the reader no longer writes to it.
    reader.join();
    EXPECT_EQ(message.message, MSG_APPLY_REQUEST);
    EXPECT_EQ(message.wparam, 1u);
    EXPECT_EQ(message.lparam, 2);
}

} // namespace
} // namespace velmorant
