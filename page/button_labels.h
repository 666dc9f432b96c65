#pragma once

#include "keys/keyboard_layout.h"
#include "profile/profile_data.h"

#include <QString>

namespace velmorant {

namespace ui {
class ResourceManager;
}

// A keyboard shortcut as its hotspot shows it: the texts of the modifiers held (Ctrl, Shift,
// Alt, Win, in that order), each followed by "+", then the key's name on the user's layout.
QString ShortcutLabelText(std::uint8_t modifiers, std::uint8_t key, const KeyboardLayout& layout,
                          const ui::ResourceManager& resources);

// A macro as its hotspot shows it: the macro text directly followed by the macro's name.
QString MacroLabelText(const ButtonEntry& entry, const ui::ResourceManager& resources);

} // namespace velmorant
