#pragma once

#include "ui/resource_manager.h"

#include <filesystem>

namespace velmorant {

// GetExeFolder: the folder of the running program, where the driver and hook libraries, the skin
// and the data folder lie.
std::filesystem::path GetExeFolder();

// Skins, menus, images and the language file are read from "res" beside the program; the
// widget classes of our own that the skins name are registered.
void SetupSkinResources(ui::ResourceManager& resources, const std::filesystem::path& exe_folder);

} // namespace velmorant
