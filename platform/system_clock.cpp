/*
 * Puts the calling thread to sleep for at least the given time.
 */
#include "platform/clock.h"

#include <thread>

namespace velmorant {

void SystemClock::SleepFor(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

} // namespace velmorant
