/*
 * Starts a private Xvfb and runs helper programs against it, with a deadline on each wait. Start()
 * forks the server and learns its display number through a pipe, and the destructor ends it with
 * the patience stored in the object. Xdotool() spawns its child and hands it to WaitForChild(),
 * which either reaps the child or kills it at the deadline.
 */
#include "tests/support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace velmorant::testing {

namespace {

using Clock = std::chrono::steady_clock;

// ":N" once the server has written N and a newline; empty when it does not in time.
std::string ReadDisplayNumber(int fd, Clock::duration patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    std::string number;
    while (Clock::now() < deadline) {
        pollfd wait{fd, POLLIN, 0};
        // Waiting in slices of at most 100 ms brings a silent or interrupted poll back to the
        // deadline check.
        if (poll(&wait, 1, 100) <= 0)
            continue;
        char c = 0;
        // Zero bytes mean the last write end has closed, so a server that dies early is noticed
        // before the deadline.
        if (read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return ":" + number;
        number += c;
    }
    return {};
}

// The pointers refer to the strings' own buffers, so words must outlive the result and stay
// unmodified; exec needs the closing null.
std::vector<char*> Arguments(std::vector<std::string>& words)
{
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace

bool WaitForChild(pid_t pid, Clock::duration patience, int& status)
{
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return true;
        if (done < 0)
            return false;
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon, and it reaps the child so
            // that no zombie stays behind.
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::unique_ptr<XvfbServer> XvfbServer::Start(Clock::duration patience, const std::string& screen)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return nullptr;
    // Everything the child needs is made before fork(): between fork() and exec() a threaded
    // process may only make async-signal-safe calls.
    std::vector<std::string> words = {"Xvfb",      "-displayfd", std::to_string(ready[1]),
                                      "-nolisten", "tcp",        "-noreset",
                                      "-screen",   "0",          screen};
    std::vector<char*> arguments = Arguments(words);
    const pid_t pid = fork();
    if (pid == 0) {
        // The server goes with the test process however that ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Both pipe ends close on exec; clearing the flag here, in the child alone, lets Xvfb
        // inherit the write end whose number it was given.
        fcntl(ready[1], F_SETFD, 0);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    // While the parent held this end, the reader would never see end of file after the child's
    // death.
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        return nullptr;
    }
    // From here the object owns the child, so returning null below also terminates it and waits
    // for it.
    auto server = std::unique_ptr<XvfbServer>(new XvfbServer(pid, patience));
    server->display_ = ReadDisplayNumber(ready[0], 2 * patience);
    close(ready[0]);
    if (server->display_.empty())
        return nullptr;
    return server;
}

XvfbServer::~XvfbServer()
{
    kill(pid_, SIGTERM);
    int status = 0;
    WaitForChild(pid_, patience_, status);
}

bool Xdotool(const std::string& commands, Clock::duration patience)
{
    std::vector<std::string> words{"xdotool"};
    std::istringstream split(commands);
    for (std::string word; split >> word;)
        words.push_back(word);
    std::vector<char*> arguments = Arguments(words);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, arguments.data(), environ) != 0)
        return false;
    int status = 0;
    return WaitForChild(pid, patience, status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace velmorant::testing
