#pragma once

#include <chrono>
#include <string>
#include <thread>

namespace velmorant::ctl {

// Ends the command with exit code 3 once its stated time is up, whatever it is waiting for at
// that moment: a mouse that answers badly or not at all cannot hold up a script.
class CommandDeadline {
public:
    CommandDeadline(std::chrono::seconds limit, std::string command);

private:
    std::jthread guard_;
};

} // namespace velmorant::ctl
