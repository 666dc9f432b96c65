/*
 * Reads name='value' pairs from left to right into a BackgroundImage. The position moves past each
 * closing quote, and dest goes through ParseDestination. A malformed pair or dest gives up the
 * whole description, never a partial result.
 */
#include "ui/background_image.h"

#include <QList>

namespace velmorant::ui {

namespace {

std::optional<QRect> ParseDestination(QStringView text)
{
    const QList<QStringView> parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (qsizetype i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const int left = values[0], top = values[1], right = values[2], bottom = values[3];
    if (right < left || bottom < top)
        return std::nullopt;
    // Built from a size because QRect counts a bottom-right corner as inside: 10,20,110,70 gives
    // 100 by 50, where two corners would give 101 by 51.
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

} // namespace

std::optional<BackgroundImage> ParseBackgroundImage(QStringView description)
{
    BackgroundImage image;
    bool have_file = false;
    qsizetype at = 0;
    const qsizetype length = description.size();
    while (at < length) {
        while (at < length && description[at].isSpace())
            ++at;
        if (at == length)
            break;
        const qsizetype equals = description.indexOf(u'=', at);
        if (equals < 0 || equals + 1 >= length)
            return std::nullopt;
        const QStringView name = description.mid(at, equals - at).trimmed();
        const QChar quote = description[equals + 1];
        if (quote != u'\'' && quote != u'"')
            return std::nullopt;
        // The closing quote must match the opening one, so the other kind may stand inside the
        // value.
        const qsizetype close = description.indexOf(quote, equals + 2);
        if (close < 0)
            return std::nullopt;
        const QStringView value = description.mid(equals + 2, close - equals - 2);
        if (name == u"res") {
            image.file = value.toString();
            // When res is repeated the last one counts, and an empty one leaves the description
            // without a file.
            have_file = !image.file.isEmpty();
        } else if (name == u"dest") {
            image.destination = ParseDestination(value);
            if (!image.destination)
                return std::nullopt;
        }
        at = close + 1;
    }
    if (!have_file)
        return std::nullopt;
    return image;
}

} // namespace velmorant::ui
