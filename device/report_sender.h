#pragma once

#include "device/ble_link.h"
#include "device/connection_state.h"
#include "device/feature_driver.h"
#include "platform/clock.h"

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

    // The result of the last transport write (nonzero = sent), or 0 when nothing was sent.
    int SendReport(const std::uint8_t* report, int length);

private:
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
