#include "protocol/apply_sequence.h"

#include "protocol/apply_reports.h"

namespace velmorant {

ApplySequence::ApplySequence(ProfileSession& session, ApplyPorts ports)
    : session_(session), ports_(std::move(ports))
{
}

int ApplySequence::Apply()
{
    // Until a device has been heard from, nothing is sent, saved, copied or shown.
    if (ports_.awaiting_device())
        return 0;
    const auto snapshot = session_.BeginApply();
    if (!snapshot)
        return 0;

    ports_.stop_watchdog();
    const bool ring_shown = ports_.show_apply_ring();

    // Send results are not looked at: a group that did not arrive goes again when it changes
    // again or with the next full apply.
    int sent = 0;
    for (const Report& report :
         ReportsForApply(snapshot->current, snapshot->applied, snapshot->full_apply)) {
        ports_.send_report(report.bytes.data(), static_cast<int>(report.length));
        ++sent;
    }

    ports_.start_watchdog();
    session_.FinishApply(*snapshot);
    if (ring_shown)
        ports_.hide_apply_ring();
    return sent;
}

} // namespace velmorant
