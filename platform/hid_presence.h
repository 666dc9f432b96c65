#pragma once

#include <cstdint>

namespace velmorant {

// True when hidapi starts and enumerates at least one HID device of this vendor and product.
bool HidDevicePresent(std::uint16_t vendor_id, std::uint16_t product_id);

} // namespace velmorant
