#include "ui/cache_folder.h"

#include "ui/logging.h"
#include "ui/sealed_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace velmorant::ui {

namespace {

// Skin names hold folders ("MS/MS_1/x.xml"); encoded, every name is one distinct file name part.
QString EntryPrefix(const QString& source_name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(source_name)) + u'-';
}

// Removes the entries of the source's other versions: files of the folder itself named as this
// code names them, never a link or anything the folder only points to.
void RemoveOtherVersions(const QString& cache_folder, const QString& source_name,
                         QStringView suffix, const QString& kept)
{
    if (QFileInfo(cache_folder).isSymLink())
        return;
    const QRegularExpression entry(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(EntryPrefix(source_name)) +
                                            QStringLiteral("[0-9a-f]{16}-[0-9]+") +
                                            QRegularExpression::escape(u'.' + suffix.toString())));
    QDir folder(cache_folder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
        if (name != kept && entry.match(name).hasMatch() && !folder.remove(name))
            qCWarning(velmorantUi, "skin cache %ls cannot be removed", qUtf16Printable(name));
    }
}

} // namespace

QString CacheEntryName(const QString& source_name, const QByteArray& source, QStringView suffix)
{
    // A digest for telling files apart, not for keeping anyone out: the folder is the user's own.
    // The prefix stays out of arg(): its percent signs would be taken for places.
    return EntryPrefix(source_name) +
           QStringLiteral("%1-%2.")
               .arg(static_cast<qulonglong>(DigestOfBytes(source)), 16, 16, QLatin1Char('0'))
               .arg(source.size()) +
           suffix.toString();
}

std::optional<QByteArray> ReadCacheEntry(const QString& cache_folder, const QString& entry_name)
{
    const QString path = cache_folder + u'/' + entry_name;
    // Only a regular file: a pipe put there would stall the start.
    QFile kept(path);
    if (!QFileInfo(path).isFile() || !kept.open(QIODevice::ReadOnly))
        return std::nullopt;
    return kept.readAll();
}

bool WriteCacheEntry(const QString& cache_folder, const QString& source_name,
                     const QString& entry_name, const QByteArray& bytes)
{
    const QString path = cache_folder + u'/' + entry_name;
    QSaveFile file(path);
    if (!QDir().mkpath(cache_folder) ||
        !QFile::setPermissions(cache_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner) ||
        !file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit()) {
        qCWarning(velmorantUi, "skin cache %ls cannot be written", qUtf16Printable(path));
        return false;
    }
    const qsizetype dot = entry_name.lastIndexOf(u'.');
    RemoveOtherVersions(cache_folder, source_name, QStringView(entry_name).sliced(dot + 1),
                        entry_name);
    return true;
}

} // namespace velmorant::ui
