#pragma once

#include <QByteArray>
#include <QString>

namespace velmorant::ui {

class SkinTokens;

// The tokens of a skin file's bytes. A cache folder given (the user's cache) keeps them under a
// digest of those bytes: an unchanged skin is read from there, far faster than from its XML, and
// a changed one, whose digest differs, from its XML again. Kept tokens that cannot be read are
// read from the XML and kept anew; a folder that cannot be written only costs the speed.
SkinTokens CachedSkinTokens(const QByteArray& xml, const QString& cache_folder);

} // namespace velmorant::ui
