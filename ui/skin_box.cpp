#include "ui/skin_box.h"

#include "ui/row_bands.h"

#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace velmorant::ui {

namespace {

// Looks are few (roles times states), but a colour the user picks makes a new one: past this
// many the kept tiles are dropped and drawn again as they are needed.
constexpr std::size_t kMaxTiles = 256;

void DrawBoxLayers(QPainter& painter, const QRectF& rect, const Box& box, bool fill, bool edge)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = box.edge.isValid() ? box.edge_width / 2 : 0;
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    painter.setPen(edge && box.edge.isValid() ? QPen(box.edge, box.edge_width) : QPen(Qt::NoPen));
    painter.setBrush(fill ? box.fill : QBrush(Qt::NoBrush));
    const qreal radius = std::max<qreal>(box.radius - half, 0);
    painter.drawRoundedRect(inner, radius, radius);
    painter.restore();
}

bool IsWholePixels(qreal value)
{
    return value == std::floor(value);
}

// Past the corner's curve and the spill of its antialiased edge every side is the same.
int CornerOf(const Box& box)
{
    return static_cast<int>(std::ceil(std::max(box.radius, box.edge_width))) + 2;
}

// Only where the tiles' pixels land on the device's pixels one to one, blended as the shape's.
bool CanPiece(const QPainter& painter, const QRectF& rect)
{
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || !IsWholePixels(transform.dx()) ||
        !IsWholePixels(transform.dy()))
        return false;
    if (painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    return IsWholePixels(rect.x()) && IsWholePixels(rect.y()) && IsWholePixels(rect.width()) &&
           IsWholePixels(rect.height());
}

// The rows of the tile's side that its fill only partly covers; the corner's side when the side
// does not become solid before the corner ends.
int PartRows(const QImage& tile, int corner)
{
    const QRgb solid = tile.pixel(corner, corner);
    int rows = 0;
    while (rows < corner &&
           (tile.pixel(corner, rows) != solid || tile.pixel(rows, corner) != solid))
        ++rows;
    for (int row = rows; row < corner; ++row)
        if (tile.pixel(corner, row) != solid || tile.pixel(row, corner) != solid)
            return corner;
    return rows;
}

// The rounded shape's corner curves, as a path of their own, and its straight sides.
struct Outline {
    QPainterPath corners;
    QRect sides[4];
};

// The outline of a box whose edge is one pixel wide: its rounded shape runs through the centres
// of the rect's outer pixels, so that every straight stretch covers whole pixels once. An
// antialiased stroke draws each segment on its own, so the corners stroked alone are the same.
Outline OutlineOf(const QRect& rect, qreal radius)
{
    // The rounded shape's own constant and expressions, so that its curves are the same.
    constexpr qreal kKappa = 0.5522847498;
    const qreal x1 = rect.left() + 0.5;
    const qreal x2 = rect.left() + rect.width() - 0.5;
    const qreal y1 = rect.top() + 0.5;
    const qreal y2 = rect.top() + rect.height() - 0.5;
    Outline outline;
    QPainterPath& path = outline.corners;
    if (radius == 0) {
        // A square box's sides meet in its corner pixels, each covered half by both: two
        // strokes of half a pixel there.
        for (const QPointF& corner :
             {QPointF(x1, y1), QPointF(x2, y1), QPointF(x2, y2), QPointF(x1, y2)}) {
            const QPointF inward(corner.x() == x1 ? 0.5 : -0.5, 0);
            for (int twice = 0; twice < 2; ++twice) {
                path.moveTo(corner);
                path.lineTo(corner + inward);
            }
        }
    } else {
        const qreal r = radius - 0.5;
        path.moveTo(x2 - r, y1);
        path.cubicTo(x2 - (1 - kKappa) * r, y1, x2, y1 + (1 - kKappa) * r, x2, y1 + r);
        path.moveTo(x2, y2 - r);
        path.cubicTo(x2, y2 - (1 - kKappa) * r, x2 - (1 - kKappa) * r, y2, x2 - r, y2);
        path.moveTo(x1 + r, y2);
        path.cubicTo(x1 + (1 - kKappa) * r, y2, x1, y2 - (1 - kKappa) * r, x1, y2 - r);
        path.moveTo(x1, y1 + r);
        path.cubicTo(x1, y1 + (1 - kKappa) * r, x1 + (1 - kKappa) * r, y1, x1 + r, y1);
    }
    const int round = std::max(static_cast<int>(radius), 1);
    const int across = rect.width() - 2 * round;
    const int down = rect.height() - 2 * round;
    outline.sides[0] = QRect(rect.left() + round, rect.top(), across, 1);
    outline.sides[1] = QRect(rect.left() + round, rect.top() + rect.height() - 1, across, 1);
    outline.sides[2] = QRect(rect.left(), rect.top() + round, 1, down);
    outline.sides[3] = QRect(rect.left() + rect.width() - 1, rect.top() + round, 1, down);
    return outline;
}

void DrawEdge(QPainter& painter, const QRect& target, const Box& box)
{
    const Outline outline = OutlineOf(target, box.radius);
    for (const QRect& side : outline.sides)
        painter.fillRect(side, box.edge);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Flat ends: the curves carry on the sides, which a cap would cover again.
    painter.setPen(QPen(box.edge, 1, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline.corners);
    painter.restore();
}

} // namespace

void DrawBoxShape(QPainter& painter, const QRectF& rect, const Box& box)
{
    DrawBoxLayers(painter, rect, box, true, true);
}

const BoxPainter::Tile& BoxPainter::TileOf(const Box& box)
{
    // The edge's colour does not change the fill, but its width moves the fill's outline.
    const Look look{box.fill.color().rgba64(), box.edge.isValid() ? box.edge_width : 0, box.radius};
    if (const auto found = tiles_.find(look); found != tiles_.end())
        return found->second;
    if (tiles_.size() >= kMaxTiles)
        tiles_.clear();
    Tile tile;
    tile.corner = CornerOf(box);
    const int side = 2 * tile.corner + 1;
    tile.fill = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill.fill(Qt::transparent);
    {
        QPainter painter(&tile.fill);
        DrawBoxLayers(painter, QRectF(0, 0, side, side), box, true, false);
    }
    tile.part_rows = PartRows(tile.fill, tile.corner);
    return tiles_.emplace(look, std::move(tile)).first->second;
}

void BoxPainter::DrawFill(QPainter& painter, const Tile& tile, const QColor& colour,
                          const QRect& target)
{
    const int corner = tile.corner;
    const int part = tile.part_rows;
    const int inner_width = target.width() - 2 * corner;
    const int inner_height = target.height() - 2 * corner;
    const int right = target.left() + target.width() - corner;
    const int bottom = target.top() + target.height() - corner;
    const int end = 2 * corner + 1; // the tile's side
    const QImage& image = tile.fill;
    painter.drawImage(QRect(target.left(), target.top(), corner, corner), image,
                      QRect(0, 0, corner, corner));
    painter.drawImage(QRect(right, target.top(), corner, corner), image,
                      QRect(corner + 1, 0, corner, corner));
    painter.drawImage(QRect(target.left(), bottom, corner, corner), image,
                      QRect(0, corner + 1, corner, corner));
    painter.drawImage(QRect(right, bottom, corner, corner), image,
                      QRect(corner + 1, corner + 1, corner, corner));
    if (part > 0) {
        // The one pixel of each side's part-covered rows, stretched between the corners.
        painter.drawImage(QRect(target.left() + corner, target.top(), inner_width, part), image,
                          QRect(corner, 0, 1, part));
        painter.drawImage(QRect(target.left() + corner, bottom + corner - part, inner_width, part),
                          image, QRect(corner, end - part, 1, part));
        ForEachRowBand(inner_height, [&](int first, int rows) {
            const int top = target.top() + corner + first;
            painter.drawImage(QRect(target.left(), top, part, rows), image,
                              QRect(0, corner, part, 1));
            painter.drawImage(QRect(right + corner - part, top, part, rows), image,
                              QRect(end - part, corner, part, 1));
        });
    }
    // The solid rest, in three rectangles that do not overlap, so that no pixel blends twice.
    if (corner > part) {
        painter.fillRect(
            QRect(target.left() + corner, target.top() + part, inner_width, corner - part), colour);
        painter.fillRect(QRect(target.left() + corner, bottom, inner_width, corner - part), colour);
    }
    painter.fillRect(
        QRect(target.left() + part, target.top() + corner, target.width() - 2 * part, inner_height),
        colour);
}

void BoxPainter::Draw(QPainter& painter, const QRectF& rect, const Box& box)
{
    const Qt::BrushStyle style = box.fill.style();
    const bool fill = style == Qt::SolidPattern;
    const bool edge = box.edge.isValid();
    // A wider edge is stroked as an outline of its own.
    const bool thin_edge = edge && box.edge_width == 1 && box.radius >= 0 &&
                           IsWholePixels(box.radius);
    const QRect target = rect.toRect();
    const int least = 2 * CornerOf(box) + 1;
    if ((!fill && style != Qt::NoBrush) || (!fill && !thin_edge) || !CanPiece(painter, rect) ||
        target.width() < least || target.height() < least) {
        DrawBoxShape(painter, rect, box);
        return;
    }
    if (fill) {
        // Stretched smoothly, the one pixel of a side would blend with its neighbours.
        const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        DrawFill(painter, TileOf(box), box.fill.color(), target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    }
    if (thin_edge)
        DrawEdge(painter, target, box);
    else if (edge)
        DrawBoxLayers(painter, rect, box, false, true);
}

} // namespace velmorant::ui
