#pragma once

#include "protocol/long_report_chunks.h"
#include "protocol/status_word.h"
#include "tools/virtual-mouse/mouse_state.h"
#include "tools/virtual-mouse/report_decoder.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmorant::virtual_mouse {

enum ChargeState : std::uint8_t {
    kDischarging = 0,
    kFullyCharged = kChargeFull,
    kCharging = kChargeCharging,
};

// A status word the mouse sends through one wire.
struct Emission {
    Wire wire;
    StatusWord status;
};

struct WriteOutcome {
    bool taken = false; // the transport took the bytes: what SetFeature returns
    std::string refusal; // why the mouse refused them, empty otherwise
};

// The mouse with its cable and its receiver, without sockets. Status words it sends pile up
// until TakeEmissions; the cable reaches the mouse while attached, the receiver only while the
// mouse is also awake.
class VirtualMouse {
public:
    VirtualMouse(bool cable_attached, bool receiver_attached);

    bool attached(Wire wire) const
    {
        return wire == Wire::Cable ? cable_attached_ : receiver_attached_;
    }
    bool awake() const { return awake_; }
    int battery_level() const { return battery_level_; }
    ChargeState charge_state() const { return charge_state_; }
    const MouseState& state() const { return state_; }
    int taken_count() const { return taken_count_; }
    int refused_count() const { return refused_count_; }
    const std::string& last_refusal() const { return last_refusal_; }

    void SetAttached(Wire wire, bool attached);
    void SetAwake(bool awake);
    // The settings are lost, as when the mouse runs out of power: everything unset again.
    void Forget();
    WriteOutcome Write(Wire wire, std::span<const std::uint8_t> bytes);

    // Bluetooth LE: connected or not, and the GATT writes, each a whole report.
    bool ble_attached() const { return ble_attached_; }
    void SetBleAttached(bool attached);
    WriteOutcome WriteBle(std::span<const std::uint8_t> bytes);
    // A notification of any bytes, as a mouse that misbehaves might send.
    void NotifyBle(std::vector<std::uint8_t> value);
    // The notifications sent while Bluetooth LE is connected: status words little-endian.
    std::vector<std::vector<std::uint8_t>> TakeBleEmissions();

    // Changes made on the mouse itself, each reported with its status word.
    void PressDpiButton(int stage);
    void ChangeLightEffect(int effect);
    void ChangePollingCode(int code);
    void SetBattery(int level, ChargeState charge);

    void SendBattery();
    void SendBatteryThrough(Wire wire);
    std::vector<Emission> TakeEmissions();

private:
    StatusWord BatteryStatus() const;
    bool Reaches(Wire wire) const;
    void Send(StatusWord status);
    void SendThrough(Wire wire, StatusWord status);
    void SendOverBle(StatusWord status);

    bool cable_attached_;
    bool receiver_attached_;
    bool awake_ = true;
    int battery_level_ = 100;
    ChargeState charge_state_ = kDischarging;
    MouseState state_;
    WireDecoder cable_decoder_{Wire::Cable};
    WireDecoder receiver_decoder_{Wire::Receiver};
    int taken_count_ = 0;
    int refused_count_ = 0;
    std::string last_refusal_;
    std::vector<Emission> emissions_;
    bool ble_attached_ = false;
    std::vector<std::vector<std::uint8_t>> ble_emissions_;
};

} // namespace velmorant::virtual_mouse
