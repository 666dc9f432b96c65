/*
 * Sends one report by the first usable transport, in the order cable, receiver, Bluetooth LE, and
 * tells whether it was delivered. It blocks its caller while it paces and repeats writes with the
 * clock. Over the receiver, success is read from write_acknowledged, which is cleared before
 * sending and watched between attempts. A nonzero write result decides only about the pause
 * afterwards.
 */
#include "device/report_sender.h"

#include "protocol/long_report_chunks.h"
#include "protocol/report.h"

#include <chrono>
#include <span>
#include <string>

namespace velmorant {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kAfterCableChunk{200};
constexpr milliseconds kAfterReceiverChunk{1000};
constexpr milliseconds kAfterReceiverAttempt{500};
constexpr milliseconds kAfterDelivery{500};
// Bounds the wait for a silent mouse: a short report takes up to 10 x 500 ms = 5 s, a long one of
// 4 chunks up to 10 x 4 x 1000 ms = 40 s.
constexpr int kReceiverAttempts = 10;
// The polling rate cannot be set over Bluetooth LE.
constexpr std::uint8_t kNotOverBle = kPollingReport;

} // namespace

ReportSender::ReportSender(ConnectionState& state, CFeatureDriver& wired, CFeatureDriver& receiver,
                           BleLink& ble, Clock& clock, DebugOutput debug_output)
    : state_(state), wired_(wired), receiver_(receiver), ble_(ble), clock_(clock),
      debug_output_(std::move(debug_output))
{}

Delivery ReportSender::SendReport(const std::uint8_t* report, int length)
{
    // Also protects the read of report[0], which picks the long or short path.
    if (!report || length < 1)
        return Delivery::NotDelivered;
    const bool long_report = report[0] == kLongReportId;

    int written = 0;
    bool delivered = false;
    bool handled = false;
    if (state_.wired_state == kAttached) {
        written = long_report ? SendLongByCable(report, length) : wired_.SetFeature(report, length);
        // A long report whose last chunk failed goes on by the other transports.
        handled = !long_report || written != 0;
        delivered = written != 0;
    }
    if (!handled && state_.receiver_state == kAttached && state_.wireless_online) {
        written = long_report ? SendLongByReceiver(report, length)
                              : SendShortByReceiver(report, length);
        // The receiver takes writes for a mouse that sleeps: only the acknowledgement counts.
        delivered = state_.write_acknowledged != 0;
        // Set even without an acknowledgement, so Bluetooth LE is not tried after the receiver.
        handled = true;
    }
    if (!handled && state_.ble_connected) {
        if (report[0] == kNotOverBle)
            return Delivery::NotCarried;
        delivered = ble_.Write(report, length) == Delivery::Delivered;
        written = delivered ? 1 : 0;
    }

    // Follows written, not delivered: a report the receiver took but the mouse did not acknowledge
    // still gets the pause.
    if (written)
        clock_.SleepFor(kAfterDelivery);
    return delivered ? Delivery::Delivered : Delivery::NotDelivered;
}

int ReportSender::SendLongByCable(const std::uint8_t* report, int length)
{
    const auto chunks = ChunkLongReport(std::span(report, static_cast<std::size_t>(length)),
                                        Wire::Cable);
    int result = 0;
    for (const Chunk& chunk : chunks) {
        result = wired_.SetFeature(chunk.data(), static_cast<int>(chunk.size()));
        if (result)
            clock_.SleepFor(kAfterCableChunk);
    }
    // The last chunk's result, which SendReport uses to decide whether to go on to the receiver.
    return result;
}

int ReportSender::SendLongByReceiver(const std::uint8_t* report, int length)
{
    const auto chunks = ChunkLongReport(std::span(report, static_cast<std::size_t>(length)),
                                        Wire::Receiver);
    // Cleared before the first chunk, so an acknowledgement of an earlier report cannot end the
    // loop.
    state_.write_acknowledged = 0;
    int result = 0;
    // The acknowledgement is looked at between passes only, so a pass once begun sends all its
    // chunks.
    for (int pass = 0; pass < kReceiverAttempts && !state_.write_acknowledged; ++pass) {
        for (const Chunk& chunk : chunks) {
            result = receiver_.SetFeature(chunk.data(), static_cast<int>(chunk.size()));
            clock_.SleepFor(kAfterReceiverChunk);
        }
    }
    return result;
}

int ReportSender::SendShortByReceiver(const std::uint8_t* report, int length)
{
    state_.write_acknowledged = 0;
    int result = 0;
    // An acknowledgement 1.2 s after the first send is seen at 1.5 s, after sends at 0, 0.5 and
    // 1.0 s. The mouse may thus get the same report more than once.
    for (int attempt = 0; attempt < kReceiverAttempts && !state_.write_acknowledged; ++attempt) {
        result = receiver_.SetFeature(report, length);
        Debug("Wireless Send = " + std::to_string(result));
        clock_.SleepFor(kAfterReceiverAttempt);
    }
    return result;
}

void ReportSender::Debug(std::string_view line) const
{
    if (debug_output_)
        debug_output_(line);
}

} // namespace velmorant
