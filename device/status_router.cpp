/*
 * Sorts driver messages and Bluetooth LE notifications into status words and connection changes. A
 * driver message is packed into 32 bits, with the code or change marker in the high half and the
 * value in the low half, and Route takes it apart again. Bluetooth LE takes two steps: the
 * callback decodes, traces and posts, and HandleMessage later hands the posted word to the
 * handler.
 */
#include "device/status_router.h"

#include "abi/messages.h"
#include "platform/local_time.h"
#include "protocol/status_word.h"

#include <cstdio>
#include <string>

namespace velmorant {

StatusRouter::StatusRouter(DeviceLink& link, StatusHandler& handler, DeviceView& view,
                           DebugTrace ble_output, DebugTrace debug_trace)
    : link_(link), handler_(handler), view_(view), ble_output_(std::move(ble_output)),
      debug_trace_(std::move(debug_trace))
{}

bool StatusRouter::HandleMessage(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    switch (message) {
    case MSG_RECEIVER_DATA:
        OnReceiverStatus(PackDataMessage(wparam, lparam));
        return true;
    case MSG_RECEIVER_CHANGE:
        OnReceiverStatus(PackChangeMessage(wparam));
        return true;
    case MSG_WIRED_DATA:
        OnWiredStatus(PackDataMessage(wparam, lparam));
        return true;
    case MSG_WIRED_CHANGE:
        OnWiredStatus(PackChangeMessage(wparam));
        return true;
    case MSG_BLE_STATUS:
        // wparam holds the code and lparam the value, just as OnBleValueChanged posted them.
        handler_.HandleBleStatus(static_cast<std::uint16_t>(wparam),
                                 static_cast<std::uint16_t>(lparam));
        return true;
    default:
        return false;
    }
}

void StatusRouter::OnReceiverStatus(std::uint32_t packed)
{
    // Both roads share Route; only the link method called for an arrival or removal differs.
    Route(packed, &DeviceLink::OnReceiverChange);
}

void StatusRouter::OnWiredStatus(std::uint32_t packed)
{
    Route(packed, &DeviceLink::OnWiredChange);
}

void StatusRouter::Route(std::uint32_t packed, void (DeviceLink::*on_change)(bool arrived))
{
    const std::uint32_t high = packed >> 16;
    const std::uint32_t low = packed & 0xFFFF;
    // The marker is tested before the status range, so a connection change never reaches the
    // handler as a status. A low half that is neither arrived nor removed is dropped.
    if (high == kChangeMarker) {
        if (low == kChangeArrived || low == kChangeRemoved)
            (link_.*on_change)(low == kChangeArrived);
        return;
    }
    // Both ends of the range are included; words outside it are ignored.
    if (high >= kFirstStatusCode && high <= kLastStatusCode)
        handler_.HandleDeviceStatus(static_cast<std::uint16_t>(high),
                                    static_cast<std::uint16_t>(low));
}

void StatusRouter::OnBleValueChanged(std::span<const std::uint8_t> data)
{
    const std::optional<StatusWord> word = DecodeBleNotification(data);
    if (!word) {
        // Too short to carry a status word: decoding it would read past the value.
        if (ble_output_)
            ble_output_("datasize " + std::to_string(data.size()) + "\n");
        return;
    }
    if (ble_output_)
        ble_output_("HR ");
    if (debug_trace_) {
        const TimeOfDay time = LocalTimeOfDay();
        // snprintf writes at most 79 characters and a NUL, so the line stays terminated whatever
        // the values.
        char line[80];
        std::snprintf(line, sizeof line, "dwLeft = %04x, dwRight = %04x, %d:%d:%d\r\n", word->code,
                      word->value, time.hour, time.minute, time.second);
        debug_trace_(line);
    }
    // Posted rather than handled here, because this runs on a Bluetooth stack thread and the
    // handler belongs to the UI thread.
    view_.PostToMainWindow(MSG_BLE_STATUS, word->code, word->value);
}

} // namespace velmorant
