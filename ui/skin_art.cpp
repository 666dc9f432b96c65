#include "ui/skin_art.h"

#include "ui/logging.h"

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

#include <utility>

namespace velmorant::ui {

namespace {

// A picture on an image of its own, in premultiplied ARGB as Qt's own SVG icons are drawn.
QImage DrawnImage(QSvgRenderer& renderer, QSize image_size, const QRectF& target)
{
    QImage image(image_size, QImage::Format_ARGB32_Premultiplied);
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

SkinArt::SkinArt(QString folder) : folder_(std::move(folder)) {}

SkinArt::~SkinArt() = default;

QSvgRenderer* SkinArt::Renderer(const QString& file)
{
    const auto found = renderers_.constFind(file);
    if (found != renderers_.constEnd())
        return found.value().get();
    std::shared_ptr<QSvgRenderer> renderer;
    QFile source(QDir(folder_).filePath(file));
    if (source.open(QIODevice::ReadOnly))
        renderer = std::make_shared<QSvgRenderer>(source.readAll());
    if (renderer && !renderer->isValid())
        renderer.reset();
    if (!renderer)
        qCWarning(velmorantUi, "skin picture %ls cannot be read", qUtf16Printable(file));
    renderers_.insert(file, renderer);
    return renderer.get();
}

void SkinArt::Draw(QPainter& painter, const QRectF& rect, const QString& file)
{
    QSvgRenderer* renderer = Renderer(file);
    if (renderer == nullptr)
        return;
    QSizeF size = renderer->defaultSize();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(rect.center());

    // Kept where the picture lands unturned and unstretched on the device's pixel grid, drawn
    // there at the same fraction of a pixel as it would be drawn directly.
    const QTransform to_device = painter.deviceTransform();
    const qreal ratio = painter.device()->devicePixelRatio();
    if (to_device.type() > QTransform::TxScale || !qFuzzyCompare(to_device.m11(), ratio) ||
        !qFuzzyCompare(to_device.m22(), ratio)) {
        renderer->render(&painter, target);
        return;
    }
    const QRectF on_device = to_device.mapRect(target);
    const QRect pixels = on_device.toAlignedRect();
    const QPointF fraction = on_device.topLeft() - QPointF(pixels.topLeft());
    const QString key = QStringLiteral("velmorant_art:%1:%2x%3+%4+%5")
                            .arg(file)
                            .arg(on_device.width())
                            .arg(on_device.height())
                            .arg(fraction.x())
                            .arg(fraction.y());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(
            DrawnImage(*renderer, pixels.size(), QRectF(fraction, on_device.size())));
        QPixmapCache::insert(key, pixmap);
    }
    pixmap.setDevicePixelRatio(ratio);
    painter.drawPixmap(to_device.inverted().map(QPointF(pixels.topLeft())), pixmap);
}

QIcon SkinArt::Icon(const QString& file)
{
    return QIcon(new ArtIconEngine(shared_from_this(), file));
}

QSize SkinArt::IconSize(const QString& file, QSize size)
{
    QSvgRenderer* renderer = Renderer(file);
    if (renderer == nullptr)
        return {};
    QSize fitted = renderer->defaultSize();
    if (!fitted.isNull())
        fitted.scale(size, Qt::KeepAspectRatio);
    return fitted;
}

QPixmap SkinArt::IconPixmap(const QString& file, QSize size, QIcon::Mode mode)
{
    const QSize fitted = IconSize(file, size);
    if (fitted.isEmpty())
        return {};
    const QString key = QStringLiteral("velmorant_icon:%1:%2x%3:%4")
                            .arg(file)
                            .arg(fitted.width())
                            .arg(fitted.height())
                            .arg(int(mode));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    if (mode == QIcon::Normal) {
        pixmap = QPixmap::fromImage(DrawnImage(*Renderer(file), fitted, QRectF(QPointF(), fitted)));
    } else {
        // The other modes as the style makes them from the normal picture, as for Qt's icons.
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        pixmap = QApplication::style()->generatedIconPixmap(
            mode, IconPixmap(file, size, QIcon::Normal), &option);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace velmorant::ui
