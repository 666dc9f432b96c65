/*
 * Recognises the mouse's interface name by finding both id substrings, in either order.
 */
#include "device/ble_device_ids.h"

namespace velmorant {

bool IsBleMouseInterface(std::string_view interface_name)
{
    return interface_name.find("VID&02045e") != std::string_view::npos &&
           interface_name.find("PID&0043") != std::string_view::npos;
}

} // namespace velmorant
