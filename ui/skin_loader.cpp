/*
 * Reads a skin file from disk, gets its tokens and has a SkinBuilder make the widgets; a failure
 * to read or to build logs one warning and gives null.
 */
#include "ui/skin_loader.h"

#include "ui/logging.h"
#include "ui/resource_manager.h"
#include "ui/skin_builder.h"
#include "ui/skin_cache.h"
#include "ui/skin_tokens.h"

#include <QFile>
#include <QWidget>

namespace velmorant::ui {

QWidget* SkinLoader::Load(QStringView file_name, QWidget* parent, Qt::WindowFlags flags) const
{
    const QString path = resources_.FilePath(file_name);
    QFile file(path);
    // The empty path is tested first, so that open is not tried without a file name.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(velmorantUi, "skin file %ls cannot be read",
                  qUtf16Printable(file_name.toString()));
        return nullptr;
    }
    SkinTokens tokens = CachedSkinTokens(file.readAll(), resources_.SkinCacheFolder());
    SkinBuilder builder(resources_, file_name.toString());
    // Tokens with a parse error are passed on too: Build returns null for them, and its
    // ErrorString goes into the warning below.
    QWidget* widget = builder.Build(tokens, parent, flags);
    if (widget == nullptr)
        qCWarning(velmorantUi, "skin file %ls not built: %ls",
                  qUtf16Printable(file_name.toString()), qUtf16Printable(builder.ErrorString()));
    return widget;
}

QWidget* LoadSkinFile(const ResourceManager& resources, QStringView file_name, QWidget* parent,
                      Qt::WindowFlags flags)
{
    return resources.Loader().Load(file_name, parent, flags);
}

} // namespace velmorant::ui
