#pragma once

namespace velmorant {

// The USB ids of the mouse's cable interface and of its 2.4 GHz receiver.
inline constexpr int kDriverVendorId = 0x1D57;
inline constexpr int kWiredProductId = 0xFA63;
inline constexpr int kReceiverProductId = 0xFA60;

} // namespace velmorant
