#include "ui/skin_cache.h"

#include "ui/logging.h"
#include "ui/skin_tokens.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QSaveFile>

#include <optional>

namespace velmorant::ui {

SkinTokens CachedSkinTokens(const QByteArray& xml, const QString& cache_folder)
{
    if (cache_folder.isEmpty())
        return SkinTokens::FromXml(xml);
    // A digest for telling files apart, not for keeping anyone out: the folder is the user's own.
    const QString path =
        QStringLiteral("%1/%2-%3.tokens")
            .arg(cache_folder)
            .arg(static_cast<qulonglong>(qHashBits(xml.constData(), xml.size(), 0)), 16, 16,
                 QLatin1Char('0'))
            .arg(xml.size());
    if (QFile kept(path); kept.open(QIODevice::ReadOnly)) {
        if (std::optional<SkinTokens> tokens = SkinTokens::FromBytes(kept.readAll()))
            return std::move(*tokens);
    }
    SkinTokens tokens = SkinTokens::FromXml(xml);
    if (tokens.HasError())
        return tokens;
    QSaveFile file(path);
    if (!QDir().mkpath(cache_folder) ||
        !QFile::setPermissions(cache_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner) ||
        !file.open(QIODevice::WriteOnly) || file.write(tokens.ToBytes()) < 0 || !file.commit())
        qCWarning(velmorantUi, "skin cache %ls cannot be written", qUtf16Printable(path));
    return tokens;
}

} // namespace velmorant::ui
