#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace velmorant {

// A status report of the mouse: a 16-bit code whose low byte is 0x13 and whose high byte names
// the kind, and a 16-bit value.
struct StatusWord {
    std::uint16_t code = 0;
    std::uint16_t value = 0;
};

inline constexpr std::uint8_t kStatusCodeLowByte = 0x13;

constexpr bool IsStatusCode(std::uint16_t code)
{
    return (code & 0xFF) == kStatusCodeLowByte;
}

inline constexpr std::uint16_t kStatusDpiStage = 0x1013;
inline constexpr std::uint16_t kStatusPollingRate = 0x2013;
inline constexpr std::uint16_t kStatusBattery = 0x4013;
inline constexpr std::uint16_t kStatusAcknowledge = 0x5013;
inline constexpr std::uint16_t kStatusAccepted60 = 0x6013; // accepted, nothing changes
inline constexpr std::uint16_t kStatusLightEffect = 0x7013;
inline constexpr std::uint16_t kStatusRecord80 = 0x8013; // recorded, the value is not used

// Battery value: charge state in the low byte, level in percent in the high byte.
inline constexpr int kChargeFull = 2;
inline constexpr int kChargeCharging = 3;

constexpr int BatteryChargeState(std::uint16_t value)
{
    return value & 0xFF;
}
constexpr int BatteryLevel(std::uint16_t value)
{
    return value >> 8;
}

// What a driver library's message becomes in the main window: one 32-bit word per message.
// A data message packs the code into the high half and the value into the low half; a change
// message carries kChangeMarker in the high half and kChangeArrived or kChangeRemoved below.
inline constexpr std::uint32_t kChangeMarker = 0x7F00;
inline constexpr std::uint32_t kChangeArrived = 1;
inline constexpr std::uint32_t kChangeRemoved = 2;
// Data words outside this range of codes are dropped.
inline constexpr std::uint32_t kFirstStatusCode = 0x1000;
inline constexpr std::uint32_t kLastStatusCode = 0x9000;

constexpr std::uint32_t PackDataMessage(std::uintptr_t wparam, std::intptr_t lparam)
{
    return static_cast<std::uint32_t>(wparam << 16) ^ (static_cast<std::uint32_t>(lparam) & 0xFFFF);
}

constexpr std::uint32_t PackChangeMessage(std::uintptr_t wparam)
{
    const std::uint32_t change = wparam == 1 ? kChangeArrived : wparam == 0 ? kChangeRemoved : 0;
    return (kChangeMarker << 16) | change;
}

// A GATT notification carries code and value little-endian in its first four bytes; shorter
// ones carry no status word.
constexpr std::optional<StatusWord> DecodeBleNotification(std::span<const std::uint8_t> data)
{
    if (data.size() < 4)
        return std::nullopt;
    return StatusWord{static_cast<std::uint16_t>(data[0] | (data[1] << 8)),
                      static_cast<std::uint16_t>(data[2] | (data[3] << 8))};
}

} // namespace velmorant
