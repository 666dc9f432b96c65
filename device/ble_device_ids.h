#pragma once

#include <string_view>

namespace velmorant {

// What CBleLink looks for in a GATT interface path while connected.
inline constexpr std::u16string_view kBleDeviceId = u"VID&02045E";
inline constexpr std::u16string_view kBleProductId = u"PID&0043";

// The HID device of the Bluetooth LE mouse, for the presence test at start-up.
inline constexpr unsigned short kBleHidVendorId = 0x045E;
inline constexpr unsigned short kBleHidProductId = 0x0043;

// A device-interface name belongs to the Bluetooth LE mouse when it carries both ids exactly as
// the system spells them there: lower-case hex digits, compared case-sensitively.
bool IsBleMouseInterface(std::string_view interface_name);

} // namespace velmorant
