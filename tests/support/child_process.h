#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace velmorant::testing {

// What a program run to its end left behind.
struct Finished {
    int exit_code = -1; // -1 when it could not start or did not exit by itself
    std::string output; // its standard output
};

// Runs a program to its end. extra_environment ("NAME=value" entries) comes on top of the
// test's own environment.
Finished RunToEnd(const std::vector<std::string>& words,
                  const std::vector<std::string>& extra_environment = {});

// A program that runs beside the test; it is stopped and waited for when it goes out of scope.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& words);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Asks the program to end (SIGTERM) and waits for it: its exit code, or -1.
    int Stop();

private:
    pid_t pid_ = -1;
};

} // namespace velmorant::testing
