/*
 * Gives the resource manager its skin and cache folders and registers the program's own widget
 * classes. The program's start builds its style from both folders, so this runs before that.
 */
#include "app/skin_resources.h"

#include "page/apply_ring.h"
#include "page/battery_widgets.h"
#include "ui/page_stack.h"

#include <QStandardPaths>

namespace velmorant {

void SetupSkinResources(ui::ResourceManager& resources, const std::filesystem::path& exe_folder)
{
    resources.SetResourcePath(QString::fromStdString((exe_folder / "res").string()));
    // The generic cache location is shared between applications, hence the subfolder.
    resources.SetSkinCacheFolder(
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
        QStringLiteral("/velmorant/skins"));
    RegisterApplyRing(resources);
    RegisterBatteryWidgets(resources);
    ui::RegisterPageStack(resources);
}

} // namespace velmorant
