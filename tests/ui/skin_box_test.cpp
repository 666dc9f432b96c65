#include "ui/skin_box.h"

#include "tests/support/qt_test_environment.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>

#include <string>

namespace velmorant::ui::testing {
namespace {

// Speckled, so that a blend in another order or with other rounding shows somewhere.
QImage Background(QImage::Format format)
{
    QImage image(120, 90, format);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

enum class Painter { kPlain, kTranslated, kRectClip, kRegionClip, kScaled };

QImage Drawn(const QImage& background, Painter kind, const QRectF& rect, const Box& box,
             BoxPainter* pieces)
{
    QImage image = background;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Widgets are drawn into their window's backing store at an offset, under its clip and with
    // the hints it sets.
    if (kind == Painter::kTranslated)
        painter.translate(3, 5);
    if (kind == Painter::kScaled)
        painter.scale(1.5, 1.5);
    // The stroke writes pixels itself within a rectangle, and blends spans under a region.
    if (kind == Painter::kRectClip)
        painter.setClipRect(8, 8, 60, 60);
    if (kind == Painter::kRegionClip)
        painter.setClipRegion(QRegion(0, 0, 60, 90) + QRegion(50, 10, 70, 20));
    if (pieces != nullptr)
        pieces->Draw(painter, rect, box);
    else
        DrawBoxShape(painter, rect, box);
    return image;
}

// The pixels where two pictures differ, as "x,y" each, or nothing.
std::string Differences(const QImage& one, const QImage& other)
{
    std::string where;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y))
                where += std::to_string(x) + "," + std::to_string(y) + " ";
    return where;
}

const QColor kOpaque(40, 44, 56);
const QColor kEdge(90, 200, 230);
const QColor kSeeThrough(0, 190, 230, 89);

TEST(BoxPainterTest, DrawsThePixelsOfTheShape)
{
    const Box boxes[] = {
        {kOpaque, kEdge, 6},     {kOpaque, kEdge, 10},          {kSeeThrough, kEdge, 8, 2},
        {kOpaque, kEdge, 1},     {kSeeThrough, kSeeThrough, 7}, {kOpaque, QColor(), 4},
        {Qt::NoBrush, kEdge, 4}, {Qt::NoBrush, kEdge, 6, 2},    {Qt::NoBrush, kSeeThrough, 5},
        {kOpaque, kEdge, 0},     {kOpaque, kEdge, 2},           {kSeeThrough, QColor(), 0},
        {kOpaque, kEdge, 6.5},   {Qt::NoBrush, kEdge, 0},
    };
    // Wide and tall, square, the whole picture, about the least size pieced, too small, and
    // fractions of a pixel.
    const QRectF rects[] = {
        {10, 10, 90, 24}, {30, 20, 17, 61}, {4, 7, 25, 25},   {0, 0, 120, 90},  {3, 3, 14, 14},
        {2, 2, 22, 21},   {5, 5, 12, 9},    {8, 6, 40.5, 20}, {9.5, 6, 30, 30},
    };
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage background = Background(format);
        for (const Painter kind : {Painter::kPlain, Painter::kTranslated, Painter::kRectClip,
                                   Painter::kRegionClip, Painter::kScaled}) {
            BoxPainter pieces;
            for (const Box& box : boxes) {
                for (const QRectF& rect : rects) {
                    SCOPED_TRACE(::testing::Message()
                                 << "format " << format << " painter " << int(kind) << " radius "
                                 << box.radius << " edge " << box.edge_width << " rect " << rect.x()
                                 << "," << rect.y() << " " << rect.width() << "x" << rect.height());
                    // Twice, the second from the kept tile.
                    for (int round = 0; round < 2; ++round)
                        ASSERT_EQ(Differences(Drawn(background, kind, rect, box, &pieces),
                                              Drawn(background, kind, rect, box, nullptr)),
                                  "");
                }
            }
        }
    }
}

} // namespace
} // namespace velmorant::ui::testing
