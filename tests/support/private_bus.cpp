/*
 * Starts a bus daemon as a child process on a socket in the caller's folder and waits until that
 * socket answers. The constructor does it all in order: address, program lookup, start, wait; a
 * failed wait shows only in running_.
 */
#include "tests/support/private_bus.h"

#include "tests/support/virtual_mouse_process.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace velmorant::testing {
namespace {

// dbus-daemon as PATH finds it; child processes are started by full path.
std::filesystem::path DaemonProgram()
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        // For "/a:/b" the first end is 2 and three characters go, colon included; then no colon is
        // found, end is the full length and the view empties, ending the loop.
        const std::size_t end = std::min(folders.find(':'), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(0, end)) /
                                                "dbus-daemon";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return "dbus-daemon";
}

} // namespace

PrivateBus::PrivateBus(const std::filesystem::path& folder)
    : socket_(folder / "bus"), address_("unix:path=" + socket_.string())
{
    const char* source = std::getenv("VELMORANT_SOURCE_DIR");
    const std::filesystem::path config = std::filesystem::path(source != nullptr ? source : ".") /
                                         "tests/support/private_bus.conf";
    // With --nofork the bus stays in the process that daemon_ started, instead of moving to a
    // background one.
    daemon_.emplace(std::vector<std::string>{DaemonProgram().string(),
                                             "--config-file=" + config.string(),
                                             "--address=" + address_, "--nofork", "--nopidfile"});
    running_ = WaitUntilListening(*daemon_, socket_);
}

} // namespace velmorant::testing
