/*
 * Runs the virtual mouse as a child process on a given Unix socket and sends it control commands
 * by running the same program again with "ctl". Start-up is judged by connecting to the socket
 * until it answers, a check that other helpers can use for their own child processes.
 */
#include "tests/support/virtual_mouse_process.h"

#include "tests/support/runtime_folder.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace velmorant::testing {
namespace {

std::vector<std::string> MouseWords(const std::filesystem::path& socket,
                                    const std::vector<std::string>& options)
{
    std::vector<std::string> words = {VirtualMouseProgram().string(), "--socket", socket.string()};
    words.insert(words.end(), options.begin(), options.end());
    return words;
}

// A slow start under the sanitizers takes well below this.
constexpr auto kStartPatience = std::chrono::seconds(5);

} // namespace

std::filesystem::path VirtualMouseProgram()
{
    return RuntimeFolder() / "velmorant-virtual-mouse";
}

int ConnectToSocket(const std::filesystem::path& socket_path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte less than the array is copied, so the zero from the initialization above stays as
    // terminator.
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // Callers may try many times in a row, so a failed attempt must not leave its descriptor
        // open.
        close(fd);
        return -1;
    }
    return fd;
}

bool WaitUntilListening(const ChildProcess& process, const std::filesystem::path& socket)
{
    const auto deadline = std::chrono::steady_clock::now() + kStartPatience;
    // A process that did not start ends the wait without using up the patience.
    while (process.started() && std::chrono::steady_clock::now() < deadline) {
        const int probe = ConnectToSocket(socket);
        if (probe >= 0) {
            // The probe only proves that the socket accepts; the program sees one connection that
            // closes without data.
            close(probe);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Members are initialized in declaration order, which this relies on: the path is moved into
// socket_ first, process_ starts with it, and running_ waits on both.
VirtualMouseProcess::VirtualMouseProcess(std::filesystem::path socket,
                                         const std::vector<std::string>& options)
    : socket_(std::move(socket)), process_(MouseWords(socket_, options)),
      running_(WaitUntilListening(process_, socket_))
{}

int VirtualMouseProcess::Stop()
{
    running_ = false;
    return process_.Stop();
}

Finished VirtualMouseProcess::Control(const std::vector<std::string>& words) const
{
    std::vector<std::string> command = {VirtualMouseProgram().string(), "--socket",
                                        socket_.string(), "ctl"};
    // The words {"battery", "55"} give the arguments: --socket PATH ctl battery 55.
    command.insert(command.end(), words.begin(), words.end());
    return RunToEnd(command);
}

} // namespace velmorant::testing
