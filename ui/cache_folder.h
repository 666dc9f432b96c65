#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace velmorant::ui {

// Entries of the user's cache made from a file of the skin, named by the file's name, a digest of
// its bytes and a suffix of their kind ("tokens", "art"): a changed file names another entry.
QString CacheEntryName(const QString& source_name, const QByteArray& source, QStringView suffix);

// The entry's bytes; nothing unless it is a regular file that can be read.
std::optional<QByteArray> ReadCacheEntry(const QString& cache_folder, const QString& entry_name);

// Replaces the entry whole, in a folder of the user's only, and removes the entries of the
// source's other versions. A folder that cannot be written gives one warning and false.
bool WriteCacheEntry(const QString& cache_folder, const QString& source_name,
                     const QString& entry_name, const QByteArray& bytes);

} // namespace velmorant::ui
