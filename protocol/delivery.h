#pragma once

#include <cstdint>

namespace velmorant {

// Whether the mouse itself took a report. A transport taking the bytes is not enough: the
// receiver takes writes for a mouse that sleeps. So by cable a write that succeeded counts, over
// 2.4 GHz only the mouse's acknowledgement, over Bluetooth LE only a write the mouse confirmed.
enum class Delivery : std::uint8_t {
    NotDelivered,
    Delivered,
    // The transport in use cannot carry this report (the polling rate over Bluetooth LE):
    // nothing was sent, and the mouse is not out of reach for it.
    NotCarried,
};

} // namespace velmorant
