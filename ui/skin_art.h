#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QImage;
class QPainter;
class QRectF;
class QSvgRenderer;

namespace velmorant::ui {

// The SVG pictures of the skin folder as the style shows them: each file is read once, and each
// size it is shown at is drawn once and kept as a pixmap (in QPixmapCache, which bounds them).
// A cache folder given (the skin cache) keeps the drawn pictures for the next start under the
// file's name and a digest of its bytes (ui/art_entry.h): a start whose pictures are all kept
// parses no SVG at all, and a changed file, whose digest differs, is drawn anew. New pictures are
// written after the frame that drew them, or as the object goes.
// UI thread only.
class SkinArt final : public std::enable_shared_from_this<SkinArt> {
public:
    explicit SkinArt(QString folder, QString cache_folder = {});
    ~SkinArt();

    SkinArt(const SkinArt&) = delete;
    SkinArt& operator=(const SkinArt&) = delete;

    // The picture in proportion, centred in rect; nothing for a file that cannot be read.
    void Draw(QPainter& painter, const QRectF& rect, const QString& file);
    // The picture as an icon whose pixmaps come from here; it keeps this object alive.
    QIcon Icon(const QString& file);

    // The picture in proportion within size, as an icon of that mode shows it; null for a file
    // that cannot be read.
    QPixmap IconPixmap(const QString& file, QSize size, QIcon::Mode mode);
    QSize IconSize(const QString& file, QSize size);

private:
    struct Source;

    // Null for a file that cannot be read, which is tried once.
    Source* Find(const QString& file);
    // The picture drawn on an image of pixels with its frame at target, kept or drawn now.
    QImage Picture(Source& source, QSize pixels, const QRectF& target);
    // Entries are written once the frame that drew their new pictures is out.
    void KeepLater(Source& source);
    void WritePending();

    QString folder_;
    QString cache_folder_;
    QHash<QString, std::shared_ptr<Source>> sources_;
    std::vector<Source*> pending_;
};

} // namespace velmorant::ui
