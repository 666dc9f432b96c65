#pragma once

#include "tools/virtual-mouse/virtual_mouse.h"

#include <string>

namespace velmorant::virtual_mouse {

// The whole mouse as one JSON object, ending in a newline.
std::string StateJson(const VirtualMouse& mouse);

} // namespace velmorant::virtual_mouse
