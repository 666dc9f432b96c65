#pragma once

// What the end-to-end tests of the page share: waiting with a deadline and environment
// variables set for the length of a test.

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace velmorant::testing {

// Well above a full apply by cable (about 2.5 s of pauses) under the sanitizers.
constexpr auto kPatience = std::chrono::seconds(30);

inline bool WaitFor(const std::function<bool()>& condition, bool run_ui_thread = false)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (run_ui_thread)
            QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(run_ui_thread ? 5 : 100));
    }
    return true;
}

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { unsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
};

} // namespace velmorant::testing
