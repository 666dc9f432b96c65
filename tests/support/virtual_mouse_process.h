#pragma once

#include "tests/support/child_process.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velmorant::testing {

// The virtual mouse program in the runtime folder.
std::filesystem::path VirtualMouseProgram();

// A connected stream socket to the Unix socket at this path, or -1.
int ConnectToSocket(const std::filesystem::path& socket);

// Waits until a program just started takes connections on its socket: false when it did not
// start or does not listen in time.
bool WaitUntilListening(const ChildProcess& process, const std::filesystem::path& socket);

// The virtual mouse on a socket of the test's own, for as long as this lives. It counts as
// running once its socket takes connections.
class VirtualMouseProcess {
public:
    // options as the program takes them: "--cable", "--receiver", "--log" PATH.
    VirtualMouseProcess(std::filesystem::path socket, const std::vector<std::string>& options);

    bool running() const { return running_; }
    const std::filesystem::path& socket() const { return socket_; }
    // Asks the mouse to quit and waits for it: its exit code, or -1.
    int Stop();
    // The mouse's own control commands, as "ctl" takes them ("battery", "55", "charging").
    Finished Control(const std::vector<std::string>& words) const;

private:
    std::filesystem::path socket_;
    ChildProcess process_;
    bool running_ = false;
};

} // namespace velmorant::testing
