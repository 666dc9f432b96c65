/*
 * Plays the mouse in memory. Reports come in through Write or WriteBle, change the shared state_
 * and are counted; status words go out into emissions_ for the wires and ble_emissions_ for
 * Bluetooth LE, and wait there until taken. Reaches decides whether a wire is open, while
 * Bluetooth LE depends on ble_attached_ alone. A status sent while its path is closed is dropped,
 * not kept for later.
 */
#include "tools/virtual-mouse/virtual_mouse.h"

#include "tools/virtual-mouse/report_check.h"

#include <optional>
#include <utility>

namespace velmorant::virtual_mouse {

VirtualMouse::VirtualMouse(bool cable_attached, bool receiver_attached)
    : cable_attached_(cable_attached), receiver_attached_(receiver_attached)
{}

void VirtualMouse::SetAttached(Wire wire, bool attached)
{
    (wire == Wire::Cable ? cable_attached_ : receiver_attached_) = attached;
}

void VirtualMouse::SetAwake(bool awake)
{
    // Only the step from asleep to awake reports the battery. awake_ must be set before sending,
    // because Reaches reads it and would still shut out the receiver.
    const bool woke = awake && !awake_;
    awake_ = awake;
    if (woke)
        SendBattery();
}

void VirtualMouse::Forget()
{
    // New decoders also drop a half-gathered long report. Attachment, battery, counts and queued
    // emissions stay.
    state_ = {};
    cable_decoder_ = WireDecoder{Wire::Cable};
    receiver_decoder_ = WireDecoder{Wire::Receiver};
}

WriteOutcome VirtualMouse::Write(Wire wire, std::span<const std::uint8_t> bytes)
{
    if (!attached(wire))
        return {};
    // The receiver takes the write even when the mouse behind it sleeps; nothing answers then.
    if (!Reaches(wire))
        return {true, {}};
    // Each wire gathers chunks in its own decoder, so long reports sent over both at once do not
    // mix, though both end in the same state_.
    WireDecoder& decoder = wire == Wire::Cable ? cable_decoder_ : receiver_decoder_;
    DecodedWrite decoded = decoder.Take(bytes, state_);
    if (decoded.verdict == Verdict::Refused) {
        ++refused_count_;
        last_refusal_ = decoded.refusal;
        return {true, std::move(decoded.refusal)};
    }
    // A Pending chunk is neither counted nor acknowledged, so a long report counts once, after its
    // last chunk.
    if (decoded.verdict == Verdict::Taken) {
        ++taken_count_;
        if (wire == Wire::Receiver)
            SendThrough(wire, {kStatusAcknowledge, 0});
    }
    return {true, {}};
}

void VirtualMouse::SetBleAttached(bool attached)
{
    ble_attached_ = attached;
}

WriteOutcome VirtualMouse::WriteBle(std::span<const std::uint8_t> bytes)
{
    if (!ble_attached_)
        return {};
    // A GATT write is a whole report, so it skips the chunk decoders. No acknowledgement is queued
    // for it.
    if (std::optional<std::string> refusal = CheckReport(bytes)) {
        ++refused_count_;
        last_refusal_ = *refusal;
        return {true, std::move(*refusal)};
    }
    ApplyReport(bytes, state_);
    ++taken_count_;
    return {true, {}};
}

void VirtualMouse::NotifyBle(std::vector<std::uint8_t> value)
{
    if (ble_attached_)
        ble_emissions_.push_back(std::move(value));
}

std::vector<std::vector<std::uint8_t>> VirtualMouse::TakeBleEmissions()
{
    // Hands over the queue and leaves an empty one, so no notification is returned twice.
    return std::exchange(ble_emissions_, {});
}

void VirtualMouse::PressDpiButton(int stage)
{
    state_.current_stage = static_cast<std::uint8_t>(stage);
    Send({kStatusDpiStage, static_cast<std::uint16_t>(stage)});
}

void VirtualMouse::ChangeLightEffect(int effect)
{
    SetLightEffect(state_, static_cast<std::uint8_t>(effect));
    // The status carries the effect four bits up: effect 3 is sent as 0x30, while SetLightEffect
    // gets the plain 3.
    Send({kStatusLightEffect, static_cast<std::uint16_t>(effect << 4)});
}

void VirtualMouse::ChangePollingCode(int code)
{
    state_.polling_code = static_cast<std::uint8_t>(code);
    Send({kStatusPollingRate, static_cast<std::uint16_t>(code)});
}

void VirtualMouse::SetBattery(int level, ChargeState charge)
{
    battery_level_ = level;
    charge_state_ = charge;
    SendBattery();
}

void VirtualMouse::SendBattery()
{
    for (Wire wire : {Wire::Cable, Wire::Receiver})
        SendBatteryThrough(wire);
    SendOverBle(BatteryStatus());
}

void VirtualMouse::SendBatteryThrough(Wire wire)
{
    SendThrough(wire, BatteryStatus());
}

std::vector<Emission> VirtualMouse::TakeEmissions()
{
    return std::exchange(emissions_, {});
}

StatusWord VirtualMouse::BatteryStatus() const
{
    // The level fills the high byte and the charge state the low one: 100 while discharging gives
    // 0x6400.
    return {kStatusBattery, static_cast<std::uint16_t>((battery_level_ << 8) | charge_state_)};
}

bool VirtualMouse::Reaches(Wire wire) const
{
    return attached(wire) && (wire == Wire::Cable || awake_);
}

void VirtualMouse::Send(StatusWord status)
{
    for (Wire wire : {Wire::Cable, Wire::Receiver})
        SendThrough(wire, status);
    SendOverBle(status);
}

void VirtualMouse::SendOverBle(StatusWord status)
{
    // Low bytes go first: code 0x4013 with value 0x6400 becomes 13 40 00 64.
    NotifyBle({static_cast<std::uint8_t>(status.code & 0xFF),
               static_cast<std::uint8_t>(status.code >> 8),
               static_cast<std::uint8_t>(status.value & 0xFF),
               static_cast<std::uint8_t>(status.value >> 8)});
}

void VirtualMouse::SendThrough(Wire wire, StatusWord status)
{
    if (Reaches(wire))
        emissions_.push_back({wire, status});
}

} // namespace velmorant::virtual_mouse
