#pragma once

#include "tools/virtual-mouse/virtual_mouse.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmorant::virtual_mouse {

struct ControlReply {
    bool done = false;
    std::string text; // the output when done, else what was wrong
};

// One command of `velmorant-virtual-mouse ctl`, already split into words.
ControlReply RunControlCommand(const std::vector<std::string_view>& words, VirtualMouse& mouse);

// The commands as `--help` lists them.
extern const std::string_view kControlCommandHelp;

} // namespace velmorant::virtual_mouse
