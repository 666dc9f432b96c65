/*
 * Asks hidapi's device list whether a match is attached, without opening it; an id of 0 matches
 * any value.
 */
#include "platform/hid_presence.h"

#include <hidapi.h>

namespace velmorant {

bool HidDevicePresent(std::uint16_t vendor_id, std::uint16_t product_id)
{
    if (hid_init() != 0)
        return false;
    hid_device_info* devices = hid_enumerate(vendor_id, product_id);
    const bool present = devices != nullptr;
    hid_free_enumeration(devices);
    return present;
}

} // namespace velmorant
