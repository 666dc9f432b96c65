#pragma once

#include "device/device_link.h"
#include "device/device_view.h"
#include "device/status_handler.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace velmorant {

// Turns the driver libraries' messages and the Bluetooth LE notifications into status words
// and connection changes.
class StatusRouter {
public:
    using DebugTrace = std::function<void(std::string_view line)>;

    // ble_output takes the Bluetooth LE diagnostics, debug_trace the trace; both, when given,
    // must be safe to call from any thread.
    StatusRouter(DeviceLink& link, StatusHandler& handler, DeviceView& view,
                 DebugTrace ble_output = {}, DebugTrace debug_trace = {});

    // The main window's part: the four driver messages and MSG_BLE_STATUS. False for any
    // other message.
    bool HandleMessage(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
    void OnReceiverStatus(std::uint32_t packed);
    void OnWiredStatus(std::uint32_t packed);
    // The GATT value-changed callback, on a thread of the Bluetooth stack: the changed value's
    // bytes.
    void OnBleValueChanged(std::span<const std::uint8_t> data);

private:
    void Route(std::uint32_t packed, void (DeviceLink::*on_change)(bool arrived));

    DeviceLink& link_;
    StatusHandler& handler_;
    DeviceView& view_;
    DebugTrace ble_output_;
    DebugTrace debug_trace_;
};

} // namespace velmorant
