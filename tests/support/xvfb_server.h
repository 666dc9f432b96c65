#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

namespace velmorant::testing {

// Waits for a child without ever blocking for good: false when it is still running at the
// deadline (it is then killed) or could not be waited for.
bool WaitForChild(pid_t pid, std::chrono::steady_clock::duration patience, int& status);

// An Xvfb of the test's own. Xvfb picks a free display number itself and writes it to a pipe
// once it accepts clients, which is both the choice of the number and the wait for readiness.
class XvfbServer {
public:
    // Null when the server did not start within `patience`.
    static std::unique_ptr<XvfbServer> Start(std::chrono::steady_clock::duration patience,
                                             const std::string& screen = "640x480x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N"
    const std::string& display() const { return display_; }

private:
    XvfbServer(pid_t pid, std::chrono::steady_clock::duration patience)
        : pid_(pid), patience_(patience)
    {}

    pid_t pid_;
    std::chrono::steady_clock::duration patience_;
    std::string display_;
};

// Presses keys and buttons on the server in DISPLAY, as a user would: xdotool's commands,
// separated by spaces ("keydown a sleep 0.7 keyup a click 1"). True once xdotool has sent them
// all within `patience`.
bool Xdotool(const std::string& commands, std::chrono::steady_clock::duration patience);

} // namespace velmorant::testing
