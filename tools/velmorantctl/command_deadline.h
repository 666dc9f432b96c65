#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace velmorant::ctl {

// Waits until the limit has passed (true) or a stop is requested first (false).
using DeadlineWait = std::function<bool(std::chrono::seconds limit, std::stop_token stop)>;
// Ends the command once its time is up, with the message for its user.
using DeadlineExpiry = std::function<void(const std::string& message)>;

bool WaitUnlessStopped(std::chrono::seconds limit, std::stop_token stop);
// Writes the message to the standard error and exits with exit code 3 at once.
[[noreturn]] void ExitForNoMouse(const std::string& message);

// Ends the command with exit code 3 once its stated time is up, whatever it is waiting for at
// that moment: a mouse that answers badly or not at all cannot hold up a script. A command that
// ends first (the deadline destroyed) ends the wait at once.
class CommandDeadline {
public:
    CommandDeadline(std::chrono::seconds limit, std::string command,
                    DeadlineWait wait = WaitUnlessStopped, DeadlineExpiry expire = ExitForNoMouse);

private:
    std::jthread guard_;
};

} // namespace velmorant::ctl
