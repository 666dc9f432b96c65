#include "tests/support/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmorant::testing {
namespace {

// Starts the program found at words[0] (no search along PATH): its process id, or -1.
pid_t Spawn(const std::vector<std::string>& words, const std::vector<std::string>& extra_environment,
            const posix_spawn_file_actions_t* actions)
{
    if (words.empty())
        return -1;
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
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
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
    if (pipe(pipe_ends) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    const pid_t pid = Spawn(words, extra_environment, &actions);
    posix_spawn_file_actions_destroy(&actions);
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

ChildProcess::ChildProcess(const std::vector<std::string>& words) : pid_(Spawn(words, {}, nullptr))
{
}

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
