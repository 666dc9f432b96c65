#pragma once

#include "device/device_link.h"
#include "device/device_view.h"
#include "protocol/profile_session.h"

#include <cstdint>

namespace velmorant {

// Does what the mouse's status words ask: the battery display, the acknowledgement flag the
// report sender waits for, and recording changes made on the mouse itself. UI thread only.
class StatusHandler {
public:
    StatusHandler(DeviceLink& link, DeviceView& view, ProfileSession& session);

    // Words from the cable or the receiver: battery statuses also feed the 2.4 GHz watchdog.
    void HandleDeviceStatus(std::uint16_t code, std::uint16_t value);
    void HandleBleStatus(std::uint16_t code, std::uint16_t value);
    void ShowBattery(int level);

private:
    void ShowWiredBattery(std::uint16_t value);
    void ShowReceiverBattery(std::uint16_t value);
    void ShowBleBattery(std::uint16_t value);
    // The kinds both roads share.
    void HandleChange(std::uint16_t code, std::uint16_t value);
    void RecordDpiStage(int stage);
    void RecordPollingRate(std::uint16_t value);
    void RecordLightEffect(int effect);

    DeviceLink& link_;
    DeviceView& view_;
    ProfileSession& session_;
};

} // namespace velmorant
