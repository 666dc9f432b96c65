#include "tools/velmorantctl/command_deadline.h"

#include "tools/velmorantctl/commands.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stop_token>

namespace velmorant::ctl {

CommandDeadline::CommandDeadline(std::chrono::seconds limit, std::string command)
    : guard_([limit, command = std::move(command)](std::stop_token stop) {
          std::mutex mutex;
          std::condition_variable_any wake;
          std::unique_lock lock(mutex);
          if (wake.wait_for(lock, stop, limit, [] { return false; }) || stop.stop_requested())
              return;
          std::fprintf(stderr, "velmorantctl: %s gave up after %lld s: the mouse did not answer\n",
                       command.c_str(), static_cast<long long>(limit.count()));
          std::fflush(nullptr);
          // The drivers may be blocked in the mouse's hands: nothing is waited for on the way out.
          std::_Exit(kExitNoMouse);
      })
{}

} // namespace velmorant::ctl
