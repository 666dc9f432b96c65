#pragma once

#include <filesystem>

namespace velmorant {

// The desktop's autostart entry of the program ($XDG_CONFIG_HOME/autostart/, by default
// ~/.config/autostart/), which starts it at login in the tray; empty when there is no home.
std::filesystem::path AutostartEntryPath();

bool StartsAtLogin();

// Writes the entry that starts `program` with --tray, or removes it. False when that failed.
bool SetStartAtLogin(bool on, const std::filesystem::path& program);

} // namespace velmorant
