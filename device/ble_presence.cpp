/*
 * Answers the presence question by passing the mouse's ids to HidDevicePresent.
 */
#include "device/ble_presence.h"

#include "device/ble_device_ids.h"
#include "platform/hid_presence.h"

namespace velmorant {

bool BleMousePresentByHid()
{
    return HidDevicePresent(kBleHidVendorId, kBleHidProductId);
}

} // namespace velmorant
