#include "ui/skin_cache.h"

#include "ui/logging.h"
#include "ui/skin_tokens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <optional>

namespace velmorant::ui {

namespace {

// Skin names hold folders ("MS/MS_1/x.xml"); encoded, every name is one distinct file name part.
QString EntryPrefix(const QString& skin_name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(skin_name)) + u'-';
}

QString EntryName(const QString& skin_name, const QByteArray& xml)
{
    // A digest for telling files apart, not for keeping anyone out: the folder is the user's own.
    // The prefix stays out of arg(): its percent signs would be taken for places.
    return EntryPrefix(skin_name) +
           QStringLiteral("%1-%2.tokens")
               .arg(static_cast<qulonglong>(qHashBits(xml.constData(), xml.size(), 0)), 16, 16,
                    QLatin1Char('0'))
               .arg(xml.size());
}

// Removes the entries of the skin's other versions: files of the folder itself named as this
// code names them, never a link or anything the folder only points to.
void RemoveOtherVersions(const QString& cache_folder, const QString& skin_name, const QString& kept)
{
    if (QFileInfo(cache_folder).isSymLink())
        return;
    const QRegularExpression entry(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(EntryPrefix(skin_name)) +
                                            QStringLiteral("[0-9a-f]{16}-[0-9]+\\.tokens")));
    QDir folder(cache_folder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
        if (name != kept && entry.match(name).hasMatch() && !folder.remove(name))
            qCWarning(velmorantUi, "skin cache %ls cannot be removed", qUtf16Printable(name));
    }
}

} // namespace

SkinTokens CachedSkinTokens(const QString& skin_name, const QByteArray& xml,
                            const QString& cache_folder)
{
    if (cache_folder.isEmpty())
        return SkinTokens::FromXml(xml);
    const QString name = EntryName(skin_name, xml);
    const QString path = cache_folder + u'/' + name;
    // Only a regular file: a pipe put there would stall the start.
    if (QFile kept(path); QFileInfo(path).isFile() && kept.open(QIODevice::ReadOnly)) {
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
        !file.open(QIODevice::WriteOnly) || file.write(tokens.ToBytes()) < 0 || !file.commit()) {
        qCWarning(velmorantUi, "skin cache %ls cannot be written", qUtf16Printable(path));
        return tokens;
    }
    RemoveOtherVersions(cache_folder, skin_name, name);
    return tokens;
}

} // namespace velmorant::ui
