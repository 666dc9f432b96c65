// The time limit of velmorantctl's commands, driven by waits of the test's own: nothing here
// waits for real time to pass.

#include "tools/velmorantctl/command_deadline.h"
#include "tools/velmorantctl/commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stop_token>
#include <string>

namespace velmorant::ctl {
namespace {

using std::chrono::seconds;

TEST(CommandDeadlineTest, TimeUpEndsTheCommandWithItsLimitInTheMessage)
{
    seconds waited{0};
    std::promise<std::string> expired;
    {
        const CommandDeadline deadline(
            seconds{10}, "status",
            [&waited](seconds limit, std::stop_token) {
                waited = limit;
                return true;
            },
            [&expired](const std::string& message) { expired.set_value(message); });
        EXPECT_EQ(expired.get_future().get(),
                  "velmorantctl: status gave up after 10 s: the mouse did not answer\n");
    }
    EXPECT_EQ(waited, seconds{10});
}

TEST(CommandDeadlineTest, ACommandThatEndsFirstEndsTheWaitAndIsNeverCutShort)
{
    std::promise<void> waiting;
    bool stopped = false;
    int expiries = 0;
    {
        const CommandDeadline deadline(
            seconds{120}, "apply",
            [&](seconds, std::stop_token stop) {
                // Time never runs out here: only the command's end can end this wait.
                std::mutex mutex;
                std::condition_variable_any wake;
                std::unique_lock lock(mutex);
                waiting.set_value();
                wake.wait(lock, stop, [] { return false; });
                stopped = stop.stop_requested();
                return false;
            },
            [&expiries](const std::string&) { ++expiries; });
        waiting.get_future().wait();
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(expiries, 0);
}

TEST(CommandDeadlineTest, TheProgramsWaitEndsAtItsLimitOrWhenStopped)
{
    EXPECT_TRUE(WaitUnlessStopped(seconds{0}, std::stop_token()));
    std::stop_source command_ended;
    command_ended.request_stop();
    // A stop that did not end the wait would hold the test for an hour.
    EXPECT_FALSE(WaitUnlessStopped(std::chrono::hours{1}, command_ended.get_token()));
}

TEST(CommandDeadlineDeathTest, TheProgramsExpiryExitsWithTheNoMouseCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitForNoMouse("velmorantctl: status gave up after 10 s\n"),
                ::testing::ExitedWithCode(kExitNoMouse), "status gave up after 10 s");
}

} // namespace
} // namespace velmorant::ctl
