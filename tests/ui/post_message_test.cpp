/*
 * Checks that messages and calls posted from other threads are carried out on the thread that runs
 * the event loop. Worker threads post to a window while the test runs the loop or processes events
 * by hand, and the window records each message with its thread. Nothing is handled until events
 * are processed, so the test's own thread can read the records without a lock.
 */
#include "abi/messages.h"
#include "tests/support/qt_test_environment.h"

#include <QEventLoop>
#include <QTimer>

#include <thread>

namespace velmorant::ui::testing {
namespace {

// Keeps each message with the thread that handled it, and ends the loop when all are there.
class CountingWindow final : public TestWindow {
public:
    std::vector<std::thread::id> handled_on;
    std::size_t expected = 0;
    QEventLoop* loop = nullptr;

protected:
    // The base adds the message to messages, so the count is compared after calling it; before,
    // the last message would not be included and the loop would not end.
    std::intptr_t HandleCustomMessage(std::uint32_t message, std::uintptr_t wparam,
                                      std::intptr_t lparam, bool& handled) override
    {
        handled_on.push_back(std::this_thread::get_id());
        const std::intptr_t result = TestWindow::HandleCustomMessage(message, wparam, lparam,
                                                                     handled);
        if (messages.size() == expected && loop != nullptr)
            loop->quit();
        return result;
    }
};

class PostMessageTest : public SkinTest {};

TEST_F(PostMessageTest, MessagesFromOtherThreadsArriveOnceInOrderOnTheUiThread)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    CountingWindow window;
    ASSERT_TRUE(window.Create(resources, nullptr, QString()));
    // The count is 4 * 200 = 800. It and the loop are set before any message can be handled.
    window.expected = kThreads * kPerThread;
    QEventLoop loop;
    window.loop = &loop;
    // Only a lost message lets this fire; it ends the loop so that the test fails, not hangs.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);

    std::vector<std::thread> posters;
    const VelmorantWindow handle = window.Handle();
    for (int thread = 0; thread < kThreads; ++thread) {
        // The handle and the thread number are copied, since the number changes with the next turn
        // of the loop. The window is captured by reference and stays alive until the threads are
        // joined.
        posters.emplace_back([&window, handle, thread] {
            for (int i = 0; i < kPerThread; ++i) {
                // Half through the driver handle, half directly: both are the same road.
                if (thread % 2 == 0)
                    window.PostMessage(MSG_RECEIVER_DATA, static_cast<std::uintptr_t>(thread), i);
                else
                    handle.post_message(handle.context, MSG_WIRED_DATA,
                                        static_cast<std::uintptr_t>(thread), i);
            }
        });
    }
    loop.exec();
    // Joined before the first fatal check, which would return from the test: destroying a thread
    // that is still joinable ends the program.
    for (std::thread& poster : posters)
        poster.join();
    // Handles whatever is still queued after the loop ended, so that a message delivered twice
    // shows up as a count above 800.
    QCoreApplication::processEvents();

    ASSERT_EQ(window.messages.size(), window.expected);
    // Holds the number expected next from each thread. Messages of different threads may
    // interleave freely, but those of one thread must arrive as 0, 1, 2 and so on.
    std::vector<std::intptr_t> next(kThreads, 0);
    for (const Message& message : window.messages) {
        // Fatal, because wparam is used as an index two lines below.
        ASSERT_LT(message.wparam, static_cast<std::uintptr_t>(kThreads));
        EXPECT_EQ(message.message, message.wparam % 2 == 0 ? MSG_RECEIVER_DATA : MSG_WIRED_DATA);
        EXPECT_EQ(message.lparam, next[message.wparam]++);
    }
    for (const std::thread::id id : window.handled_on)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(PostMessageTest, CallFromAnotherThreadRunsOnTheUiThread)
{
    TestWindow window;
    ASSERT_TRUE(window.Create(resources, nullptr, QString()));
    std::thread::id ran_on;
    int runs = 0;
    std::thread worker([&] {
        window.PostCall([&] {
            ran_on = std::this_thread::get_id();
            ++runs;
        });
    });
    // The worker has finished by now, yet the call has not run: it was queued and not made on the
    // worker. The variables it refers to live in this test, beyond the point where events are
    // processed.
    worker.join();
    EXPECT_EQ(runs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

} // namespace
} // namespace velmorant::ui::testing
