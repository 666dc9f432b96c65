/*
 * Puts a time limit on a command: a guard thread waits beside it and ends the whole process when
 * the limit passes first. Destroying the CommandDeadline requests a stop and joins the thread, as
 * std::jthread does.
 */
#include "tools/velmorantctl/command_deadline.h"

#include "tools/velmorantctl/commands.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace velmorant::ctl {

bool WaitUnlessStopped(std::chrono::seconds limit, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate is always false, so a spurious wake-up does not end the wait; only the limit
    // or a stop request does.
    wake.wait_for(lock, stop, limit, [] { return false; });
    return !stop.stop_requested();
}

void ExitForNoMouse(const std::string& message)
{
    std::fputs(message.c_str(), stderr);
    // _Exit flushes no streams and runs no destructors, so buffered output is written out here.
    std::fflush(nullptr);
    // The drivers may be blocked in the mouse's hands: nothing is waited for on the way out.
    std::_Exit(kExitNoMouse);
}

CommandDeadline::CommandDeadline(std::chrono::seconds limit, std::string command, DeadlineWait wait,
                                 DeadlineExpiry expire)
    : guard_([limit, command = std::move(command), wait = std::move(wait),
              expire = std::move(expire)](std::stop_token stop) {
          // A false result means the command finished in time, so nothing is printed and the
          // process goes on.
          if (!wait(limit, std::move(stop)))
              return;
          expire("velmorantctl: " + command + " gave up after " + std::to_string(limit.count()) +
                 " s: the mouse did not answer\n");
      })
{}

} // namespace velmorant::ctl
