#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmorant::testing {
namespace {

// Starts the program found at words[0] (no search along PATH), with its standard output on
// output_fd unless that is -1: its process id, or -1. The program gets SIGTERM when the test
// dies, so a test halted by a sanitizer leaves no program of its own running.
pid_t Spawn(const std::vector<std::string>& words,
            const std::vector<std::string>& extra_environment, int output_fd)
{
    if (words.empty())
        return -1;
    // Everything the child needs is built before the fork: after it only exec-safe calls.
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : extra_environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    for (char** entry = environ; *entry != nullptr; ++entry)
        envp.push_back(*entry);
    envp.push_back(nullptr);
    // The child writes to this pipe only when it cannot become the program; a successful exec
    // closes it unwritten.
    int failure[2];
    if (pipe2(failure, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(failure[0]);
        const char failed = 1;
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) == 0 && getppid() == parent &&
            (output_fd < 0 || dup2(output_fd, STDOUT_FILENO) >= 0))
            execve(argv[0], argv.data(), envp.data());
        [[maybe_unused]] const ssize_t written = write(failure[1], &failed, 1);
        _exit(127);
    }
    close(failure[1]);
    char failed = 0;
    const bool did_not_start = pid < 0 || read(failure[0], &failed, 1) > 0;
    close(failure[0]);
    if (did_not_start) {
        if (pid > 0)
            waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

int ExitCode(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

Finished RunToEnd(const std::vector<std::string>& words,
                  const std::vector<std::string>& extra_environment)
{
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = Spawn(words, extra_environment, pipe_ends[1]);
    close(pipe_ends[1]);
    Finished finished;
    char buffer[4096];
    ssize_t read_bytes = 0;
    while ((read_bytes = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        finished.output.append(buffer, static_cast<std::size_t>(read_bytes));
    close(pipe_ends[0]);
    if (pid > 0)
        finished.exit_code = ExitCode(pid);
    return finished;
}

ChildProcess::ChildProcess(const std::vector<std::string>& words) : pid_(Spawn(words, {}, -1)) {}

ChildProcess::~ChildProcess()
{
    Stop();
}

int ChildProcess::Stop()
{
    if (pid_ <= 0)
        return -1;
    kill(pid_, SIGTERM);
    const int code = ExitCode(pid_);
    pid_ = -1;
    return code;
}

} // namespace velmorant::testing
