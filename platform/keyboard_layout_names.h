#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmorant {

// A keyboard layout by its XKB names (rules "evdev"). layout and variant may be comma-separated
// lists, one entry per group.
struct KeyboardLayoutNames {
    std::string model = "pc105";
    std::string layout;
    std::string variant;
    std::string options;

    bool operator==(const KeyboardLayoutNames&) const = default;
};

// "LAYOUT" or "LAYOUT:VARIANT", as the command line takes it; nothing for an empty layout.
std::optional<KeyboardLayoutNames> ParseLayoutArgument(std::string_view argument);

// The XKBMODEL, XKBLAYOUT, XKBVARIANT and XKBOPTIONS assignments of a system keyboard
// configuration file (shell syntax, as /etc/default/keyboard); fields it lacks stay as they are.
KeyboardLayoutNames ParseKeyboardConfiguration(std::string_view content);

// The system's keyboard configuration; the layout is empty when there is none.
KeyboardLayoutNames SystemKeyboardLayoutNames();

} // namespace velmorant
