#include "app/skin_resources.h"

#include "page/apply_ring.h"
#include "platform/executable_folder.h"

namespace velmorant {

std::filesystem::path GetExeFolder()
{
    return ExecutableFolder();
}

void SetupSkinResources(ui::ResourceManager& resources, const std::filesystem::path& exe_folder)
{
    resources.SetResourcePath(QString::fromStdString((exe_folder / "res").string()));
    RegisterApplyRing(resources);
}

} // namespace velmorant
