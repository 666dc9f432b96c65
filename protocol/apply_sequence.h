#pragma once

#include "protocol/delivery.h"
#include "protocol/profile_session.h"

#include <cstdint>
#include <functional>

namespace velmorant {

// What the apply needs from outside. All of them are called on the apply thread, so every
// implementation must be thread-safe: the UI marshals the timer and "apply_ring" calls to its
// own thread.
struct ApplyPorts {
    std::function<bool()> awaiting_device;
    // Whether the mouse took the report, not merely the transport (see Delivery).
    std::function<Delivery(const std::uint8_t* report, int length)> send_report;
    std::function<void()> stop_watchdog; // TIMER_WIRELESS_WATCHDOG
    std::function<void()> start_watchdog; // TIMER_WIRELESS_WATCHDOG, 6000 ms
    // Shows "apply_ring" and tells whether the skin has it; hidden again only if it had.
    std::function<bool()> show_apply_ring;
    std::function<void()> hide_apply_ring;
};

// What one apply did.
struct ApplyOutcome {
    int reports = 0; // the reports the apply had to send
    int delivered = 0; // those the mouse took; the rest stay pending
    int not_carried = 0; // pending too, but only until a transport that carries them
    // Everything the transport in use can carry reached the mouse.
    bool all_delivered() const { return delivered + not_carried == reports; }
};

// Writes the current profile to the mouse: every group on a full apply, otherwise only the
// groups that differ from the copy last applied; then records what the mouse took and saves.
class ApplySequence {
public:
    ApplySequence(ProfileSession& session, ApplyPorts ports);

    ApplyOutcome Apply();

private:
    ProfileSession& session_;
    ApplyPorts ports_;
};

} // namespace velmorant
