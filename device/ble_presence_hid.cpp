/*
 * Looks for the mouse through hidapi; a failed hid_init counts as absent, and the list is tested
 * before it is freed.
 */
#include "device/ble_presence.h"

#include "device/ble_device_ids.h"

#include <hidapi.h>

namespace velmorant {

bool BleMousePresentByHid()
{
    if (hid_init() != 0)
        return false;
    hid_device_info* devices = hid_enumerate(kBleHidVendorId, kBleHidProductId);
    const bool present = devices != nullptr;
    hid_free_enumeration(devices);
    return present;
}

} // namespace velmorant
