#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace velmorant::ui {

// The SVG pictures of the skin folder as the style shows them: each file is read once, and each
// size it is shown at is drawn once and kept as a pixmap (in QPixmapCache, which bounds them).
// UI thread only.
class SkinArt final : public std::enable_shared_from_this<SkinArt> {
public:
    explicit SkinArt(QString folder);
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
    // Null for a file that cannot be read, which is tried once.
    QSvgRenderer* Renderer(const QString& file);

    QString folder_;
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers_;
};

} // namespace velmorant::ui
