/*
 * Draws SVG files through two layers of kept results: finished pixmaps in QPixmapCache and,
 * beneath them, the images in each file's ArtEntry, which may have been read from the cache
 * folder. Draw and the icon engine both get the file's Source from Find and, when the pixmap is
 * missing, ask Picture, which renders only what the entry lacks. With a cache folder, Picture also
 * queues the Source in pending_, which WritePending empties from a zero timer or from the
 * destructor.
 */
#include "ui/skin_art.h"

#include "ui/art_entry.h"
#include "ui/cache_folder.h"
#include "ui/logging.h"
#include "ui/row_bands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace velmorant::ui {

namespace {

// A picture on an image of its own, in premultiplied ARGB as Qt's own SVG icons are drawn.
QImage DrawnImage(QSvgRenderer& renderer, QSize image_size, const QRectF& target)
{
    QImage image(image_size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels and the renderer blends over what is there, so the
    // image must be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, target);
    return image;
}

class ArtIconEngine final : public QIconEngine {
public:
    ArtIconEngine(std::shared_ptr<SkinArt> art, QString file)
        : art_(std::move(art)), file_(std::move(file))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is asked for in device pixels: a 16 by 16 rect at a ratio of 1.5 asks for 24
        // by 24, which drawPixmap then lays over the logical rect.
        const QSize size = rect.size() * painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return art_->IconPixmap(file_, size, mode);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return art_->IconSize(file_, size);
    }
    QIconEngine* clone() const override { return new ArtIconEngine(art_, file_); }
    QString key() const override { return QStringLiteral("velmorant_skin_art"); }

private:
    std::shared_ptr<SkinArt> art_;
    QString file_;
};

} // namespace

// The file's bytes are kept, so that a size missing from the cache is drawn from the same
// picture as the kept ones even when the file has changed since.
struct SkinArt::Source {
    QString file;
    QByteArray svg;
    // Made from the file's name and bytes, it names the entry in the cache folder and is also part
    // of the pixmap keys.
    QString entry_name;
    ArtEntry entry;
    // Made only when a picture is missing from the entry.
    std::unique_ptr<QSvgRenderer> renderer;

    // Parses the bytes on the first call. An invalid renderer is kept too, so a broken file is not
    // parsed again and gives null each time.
    QSvgRenderer* Renderer()
    {
        if (!renderer)
            renderer = std::make_unique<QSvgRenderer>(svg);
        return renderer->isValid() ? renderer.get() : nullptr;
    }
};

SkinArt::SkinArt(QString folder, QString cache_folder)
    : folder_(std::move(folder)), cache_folder_(std::move(cache_folder))
{}

SkinArt::~SkinArt()
{
    // The members still exist while this body runs, so the pointers in pending_ still lead to live
    // sources.
    WritePending();
}

// The raw pointer stays good while the hash grows, because the hash holds shared pointers and no
// code here removes one; pending_ depends on this.
SkinArt::Source* SkinArt::Find(const QString& file)
{
    const auto found = sources_.constFind(file);
    if (found != sources_.constEnd())
        return found.value().get();
    auto source = std::make_shared<Source>();
    QFile svg(QDir(folder_).filePath(file));
    bool known = false;
    if (svg.open(QIODevice::ReadOnly)) {
        source->file = file;
        source->svg = svg.readAll();
        source->entry_name = CacheEntryName(file, source->svg, u"art");
        if (const std::optional<QByteArray> kept =
                cache_folder_.isEmpty() ? std::nullopt
                                        : ReadCacheEntry(cache_folder_, source->entry_name)) {
            // A kept entry brings the default size with it, so the SVG need not be parsed. Bytes
            // that FromBytes refuses leave known false, and the file is parsed instead.
            if (std::optional<ArtEntry> entry = ArtEntry::FromBytes(*kept)) {
                source->entry = std::move(*entry);
                known = true;
            }
        }
        if (!known && source->Renderer() != nullptr) {
            source->entry.default_size = source->renderer->defaultSize();
            known = true;
        }
    }
    if (!known) {
        qCWarning(velmorantUi, "skin picture %ls cannot be read", qUtf16Printable(file));
        source.reset();
    }
    sources_.insert(file, source);
    return source.get();
}

// Gives a null image when the picture is not kept and the SVG cannot be parsed.
QImage SkinArt::Picture(Source& source, QSize pixels, const QRectF& target)
{
    for (const ArtPicture& kept : source.entry.pictures) {
        // Exact: a picture drawn at another fraction of a pixel differs on every edge.
        if (kept.image.size() == pixels && kept.target.x() == target.x() &&
            kept.target.y() == target.y() && kept.target.width() == target.width() &&
            kept.target.height() == target.height())
            return kept.image;
    }
    QSvgRenderer* renderer = source.Renderer();
    if (renderer == nullptr)
        return {};
    QImage image = DrawnImage(*renderer, pixels, target);
    // These images are not added to the entry, so KeepLater runs only with a cache folder set.
    if (cache_folder_.isEmpty() || pixels.width() > ArtEntry::kMaxSide ||
        pixels.height() > ArtEntry::kMaxSide)
        return image;
    std::vector<ArtPicture>& pictures = source.entry.pictures;
    // New pictures go in at the back, so the front one was added first and makes room.
    if (pictures.size() == ArtEntry::kMaxPictures)
        pictures.erase(pictures.begin());
    pictures.push_back({target, image});
    KeepLater(source);
    return image;
}

void SkinArt::KeepLater(Source& source)
{
    // A queued source is not added twice: its entry is turned into bytes only in WritePending, so
    // pictures drawn until then go out in the same write.
    if (std::find(pending_.begin(), pending_.end(), &source) != pending_.end())
        return;
    pending_.push_back(&source);
    // Only the first source of a batch starts a timer. The weak pointer lets the object go before
    // the timer fires, as its destructor writes the queue itself; without an application object
    // the destructor is the one that writes.
    if (pending_.size() == 1 && QCoreApplication::instance() != nullptr)
        QTimer::singleShot(0, QCoreApplication::instance(), [art = weak_from_this()] {
            if (const std::shared_ptr<SkinArt> alive = art.lock())
                alive->WritePending();
        });
}

void SkinArt::WritePending()
{
    // The exchange leaves pending_ empty, so the next new picture counts as the first again and
    // starts another timer.
    for (const Source* source : std::exchange(pending_, {}))
        WriteCacheEntry(cache_folder_, source->file, source->entry_name, source->entry.ToBytes());
}

void SkinArt::Draw(QPainter& painter, const QRectF& rect, const QString& file)
{
    Source* source = Find(file);
    if (source == nullptr)
        return;
    QSizeF size = source->entry.default_size;
    // A 24 by 24 picture in a rect of 100 by 40 becomes 40 by 40, centred with 30 free on either
    // side.
    size.scale(rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(rect.center());

    // Kept where the picture lands unturned and unstretched on the device's pixel grid, drawn
    // there at the same fraction of a pixel as it would be drawn directly.
    const QTransform to_device = painter.deviceTransform();
    const qreal ratio = painter.device()->devicePixelRatio();
    // A mirrored painter has a negative factor, so it fails the comparison with the ratio and is
    // drawn directly as well.
    if (to_device.type() > QTransform::TxScale || !qFuzzyCompare(to_device.m11(), ratio) ||
        !qFuzzyCompare(to_device.m22(), ratio)) {
        if (QSvgRenderer* renderer = source->Renderer())
            renderer->render(&painter, target);
        return;
    }
    const QRectF on_device = to_device.mapRect(target);
    // The smallest whole-pixel rect around the picture: a left edge at 10.25 and a width of 16
    // give pixels 10 to 26, 17 wide, with a fraction of 0.25. The image's size follows from the
    // picture's size and fraction, so the key needs only those two.
    const QRect pixels = on_device.toAlignedRect();
    const QPointF fraction = on_device.topLeft() - QPointF(pixels.topLeft());
    // The entry's name tells the file's versions apart; it stays out of arg(), whose places
    // its percent signs would be taken for.
    const QString key = QStringLiteral("velmorant_art:") + source->entry_name +
                        QStringLiteral(":%1x%2+%3+%4")
                            .arg(on_device.width())
                            .arg(on_device.height())
                            .arg(fraction.x())
                            .arg(fraction.y());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap =
            QPixmap::fromImage(Picture(*source, pixels.size(), QRectF(fraction, on_device.size())));
        QPixmapCache::insert(key, pixmap);
    }
    pixmap.setDevicePixelRatio(ratio);
    // Mapped back to logical units, so that the painter's own transform puts the pixmap's corner
    // exactly on the whole pixel chosen above.
    const QPointF at = to_device.inverted().map(QPointF(pixels.topLeft()));
    ForEachRowBand(pixmap.height(), [&](int first, int rows) {
        // The position is in logical units and the source rect in pixmap pixels: at a ratio of 2
        // the band that begins at row 64 is drawn 32 units down.
        painter.drawPixmap(at + QPointF(0, first / ratio), pixmap,
                           QRectF(0, first, pixmap.width(), rows));
    });
}

QIcon SkinArt::Icon(const QString& file)
{
    // shared_from_this throws unless a shared_ptr already owns this object. The QIcon takes over
    // the engine.
    return QIcon(new ArtIconEngine(shared_from_this(), file));
}

QSize SkinArt::IconSize(const QString& file, QSize size)
{
    const Source* source = Find(file);
    if (source == nullptr)
        return {};
    QSize fitted = source->entry.default_size;
    // Scaling a null size would give the whole of the requested size, so it is left null and
    // IconPixmap then returns no pixmap. Otherwise the picture may grow as well as shrink: 24 by
    // 24 within 48 by 32 gives 32 by 32.
    if (!fitted.isNull())
        fitted.scale(size, Qt::KeepAspectRatio);
    return fitted;
}

QPixmap SkinArt::IconPixmap(const QString& file, QSize size, QIcon::Mode mode)
{
    // A size that is not empty also proves that Find has a source for the file, so its result is
    // used below without a null check.
    const QSize fitted = IconSize(file, size);
    if (fitted.isEmpty())
        return {};
    const QString key =
        QStringLiteral("velmorant_icon:") + Find(file)->entry_name +
        QStringLiteral(":%1x%2:%3").arg(fitted.width()).arg(fitted.height()).arg(int(mode));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    if (mode == QIcon::Normal) {
        pixmap = QPixmap::fromImage(Picture(*Find(file), fitted, QRectF(QPointF(), fitted)));
    } else {
        // The other modes as the style makes them from the normal picture, as for Qt's icons.
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        // The inner call asks for Normal and so goes no deeper. It caches the normal pixmap under
        // its own key, from which the other modes of that size can be made without drawing the SVG
        // again.
        pixmap = QApplication::style()->generatedIconPixmap(
            mode, IconPixmap(file, size, QIcon::Normal), &option);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace velmorant::ui
