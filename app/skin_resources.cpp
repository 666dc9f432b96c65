#include "app/skin_resources.h"

#include "platform/executable_folder.h"

namespace velmorant {

std::filesystem::path GetExeFolder()
{
    return ExecutableFolder();
}

void SetupSkinResources(ui::ResourceManager& resources, const std::filesystem::path& exe_folder)
{
    resources.SetResourcePath(QString::fromStdString((exe_folder / "res").string()));
}

} // namespace velmorant
