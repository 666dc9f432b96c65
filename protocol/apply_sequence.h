#pragma once

#include "protocol/profile_session.h"

#include <cstdint>
#include <functional>

namespace velmorant {

// What the apply needs from outside. All of them are called on the apply thread, so every
// implementation must be thread-safe: the UI marshals the timer and "apply_ring" calls to its
// own thread.
struct ApplyPorts {
    std::function<bool()> awaiting_device;
    std::function<int(const std::uint8_t* report, int length)> send_report;
    std::function<void()> stop_watchdog;  // TIMER_WIRELESS_WATCHDOG
    std::function<void()> start_watchdog; // TIMER_WIRELESS_WATCHDOG, 6000 ms
    // Shows "apply_ring" and tells whether the skin has it; hidden again only if it had.
    std::function<bool()> show_apply_ring;
    std::function<void()> hide_apply_ring;
};

// Writes the current profile to the mouse: every group on a full apply, otherwise only the
// groups that differ from the copy last applied; then records what was sent and saves.
class ApplySequence {
public:
    ApplySequence(ProfileSession& session, ApplyPorts ports);

    // Returns the number of reports sent.
    int Apply();

private:
    ProfileSession& session_;
    ApplyPorts ports_;
};

} // namespace velmorant
