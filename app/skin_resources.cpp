#include "app/skin_resources.h"

#include "page/apply_ring.h"
#include "page/battery_widgets.h"

namespace velmorant {

void SetupSkinResources(ui::ResourceManager& resources, const std::filesystem::path& exe_folder)
{
    resources.SetResourcePath(QString::fromStdString((exe_folder / "res").string()));
    RegisterApplyRing(resources);
    RegisterBatteryWidgets(resources);
}

} // namespace velmorant
