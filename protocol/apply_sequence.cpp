#include "protocol/apply_sequence.h"

#include "protocol/apply_reports.h"

namespace velmorant {

ApplySequence::ApplySequence(ProfileSession& session, ApplyPorts ports)
    : session_(session), ports_(std::move(ports))
{}

ApplyOutcome ApplySequence::Apply()
{
    // Until a device has been heard from, nothing is sent, saved, copied or shown.
    if (ports_.awaiting_device())
        return {};
    const auto snapshot = session_.BeginApply();
    if (!snapshot)
        return {};

    ports_.stop_watchdog();
    const bool ring_shown = ports_.show_apply_ring();

    const std::vector<Report> reports = ReportsForApply(snapshot->current, snapshot->applied,
                                                        snapshot->full_apply);
    // A report the mouse did not take means it is out of reach (cable pulled, asleep, out of
    // range): the apply ends there, and the rest wait for it to come back instead of costing
    // seconds each now.
    // A report the transport cannot carry stays pending without ending the apply.
    ApplyOutcome outcome{.reports = static_cast<int>(reports.size())};
    ChangeFlags undelivered;
    bool reachable = true;
    for (const Report& report : reports) {
        const Delivery delivery = reachable ? ports_.send_report(report.bytes.data(),
                                                                 static_cast<int>(report.length))
                                            : Delivery::NotDelivered;
        if (delivery == Delivery::Delivered) {
            ++outcome.delivered;
            continue;
        }
        MarkReportGroup(report, undelivered);
        if (delivery == Delivery::NotCarried)
            ++outcome.not_carried;
        else
            reachable = false;
    }

    ports_.start_watchdog();
    session_.FinishApply(*snapshot, undelivered, outcome.all_delivered());
    if (ring_shown)
        ports_.hide_apply_ring();
    return outcome;
}

} // namespace velmorant
