/*
 * Turns a skin's XML into tokens, trying the entry in the cache folder first and parsing when
 * there is none to use.
 */
#include "ui/skin_cache.h"

#include "ui/cache_folder.h"
#include "ui/skin_tokens.h"

#include <optional>

namespace velmorant::ui {

SkinTokens CachedSkinTokens(const QString& skin_name, const QByteArray& xml,
                            const QString& cache_folder)
{
    if (cache_folder.isEmpty())
        return SkinTokens::FromXml(xml);
    const QString name = CacheEntryName(skin_name, xml, u"tokens");
    if (const std::optional<QByteArray> kept = ReadCacheEntry(cache_folder, name)) {
        if (std::optional<SkinTokens> tokens = SkinTokens::FromBytes(*kept))
            return std::move(*tokens);
    }
    SkinTokens tokens = SkinTokens::FromXml(xml);
    // Tokens with an error are not kept, so the next call parses the XML again and meets the error
    // afresh.
    if (!tokens.HasError())
        WriteCacheEntry(cache_folder, skin_name, name, tokens.ToBytes());
    return tokens;
}

} // namespace velmorant::ui
