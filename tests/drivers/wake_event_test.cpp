/*
 * Checks over a plain pipe that WaitReadable returns true when there is data, and false after
 * Wake() or once the peer has closed.
 */
#include "drivers/hiddriver/wake_event.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <future>

namespace velmorant {
namespace {

class WakeEventTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
    void TearDown() override
    {
        for (const int end : ends_)
            if (end >= 0)
                close(end);
    }

    void CloseWriteEnd()
    {
        close(ends_[1]);
        // Keeps TearDown from closing the same number twice, when it might already belong to
        // another descriptor.
        ends_[1] = -1;
    }

    int ends_[2] = {-1, -1};
    WakeEvent wake;
};

TEST_F(WakeEventTest, AWaitEndsWithSomethingToReadOrAWakeOrAClosedPeer)
{
    ASSERT_TRUE(wake.valid());
    ASSERT_EQ(write(ends_[1], "x", 1), 1);
    EXPECT_TRUE(wake.WaitReadable(ends_[0]));

    char byte = 0;
    // Empties the pipe, so that the leftover byte cannot end the next wait.
    ASSERT_EQ(read(ends_[0], &byte, 1), 1);
    // Nothing to read: only the wake from another thread ends the wait, and every later one.
    auto waiting = std::async(std::launch::async, [&] { return wake.WaitReadable(ends_[0]); });
    wake.Wake();
    EXPECT_FALSE(waiting.get());
    EXPECT_FALSE(wake.WaitReadable(ends_[0]));
}

TEST_F(WakeEventTest, ADescriptorWhosePeerIsGoneEndsTheWait)
{
    CloseWriteEnd();
    EXPECT_FALSE(wake.WaitReadable(ends_[0]));
}

} // namespace
} // namespace velmorant
