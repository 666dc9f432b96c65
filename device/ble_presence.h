#pragma once

#include <functional>

namespace velmorant {

// Whether the Bluetooth LE mouse's HID device is present; asked once at start-up.
using BlePresenceTest = std::function<bool()>;

// The real test through hidapi: present when hid_init succeeds and the enumeration of the
// mouse's vendor and product is not empty.
bool BleMousePresentByHid();

} // namespace velmorant
