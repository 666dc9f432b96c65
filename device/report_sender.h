#pragma once

#include "device/ble_link.h"
#include "device/connection_state.h"
#include "device/feature_driver.h"
#include "platform/clock.h"
#include "protocol/delivery.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace velmorant {

// The one way to the mouse: cable first, then the 2.4 GHz receiver (repeated until the mouse
// acknowledges), then Bluetooth LE. Runs on the apply thread and may block for seconds; the UI
// thread changes the connection state meanwhile and sets write_acknowledged, which the sender
// clears when a 2.4 GHz send begins.
class ReportSender {
public:
    using DebugOutput = std::function<void(std::string_view line)>;

    ReportSender(ConnectionState& state, CFeatureDriver& wired, CFeatureDriver& receiver,
                 BleLink& ble, Clock& clock, DebugOutput debug_output = {});

    // Delivered only when the mouse took the report: the cable write succeeded, the 2.4 GHz
    // write was acknowledged, or the Bluetooth LE link returned Delivered for a confirmed write.
    // NotCarried for the polling rate when only Bluetooth LE is up.
    Delivery SendReport(const std::uint8_t* report, int length);

private:
    // These return what the transport said of its last write (nonzero = it took the bytes),
    // which over 2.4 GHz says nothing of the mouse.
    int SendLongByCable(const std::uint8_t* report, int length);
    int SendLongByReceiver(const std::uint8_t* report, int length);
    int SendShortByReceiver(const std::uint8_t* report, int length);
    void Debug(std::string_view line) const;

    ConnectionState& state_;
    CFeatureDriver& wired_;
    CFeatureDriver& receiver_;
    BleLink& ble_;
    Clock& clock_;
    DebugOutput debug_output_;
};

} // namespace velmorant
