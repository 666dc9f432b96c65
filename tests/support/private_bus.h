#pragma once

#include "tests/support/child_process.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velmorant::testing {

// A D-Bus bus daemon of the test's own, standing in for the system bus: its socket lies in the
// given folder, and programs reach it through DBUS_SYSTEM_BUS_ADDRESS.
class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& folder);

    // Once its socket takes connections.
    bool running() const { return running_; }
    const std::string& address() const { return address_; }
    // "DBUS_SYSTEM_BUS_ADDRESS=..." for a program's environment.
    std::string Environment() const { return "DBUS_SYSTEM_BUS_ADDRESS=" + address_; }

private:
    std::filesystem::path socket_;
    std::string address_;
    std::optional<ChildProcess> daemon_;
    bool running_ = false;
};

} // namespace velmorant::testing
