#pragma once

#include "ui/resource_manager.h"

#include <filesystem>

namespace velmorant {

// Skins, menus, images and the language file are read from "res" beside the program; the
// widget classes of our own that the skins name are registered.
void SetupSkinResources(ui::ResourceManager& resources, const std::filesystem::path& exe_folder);

} // namespace velmorant
