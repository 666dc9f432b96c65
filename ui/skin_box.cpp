#include "ui/skin_box.h"

#include <QPainter>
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
    // Past the corner's curve and the spill of its antialiased outline every side is the same.
    tile.corner = static_cast<int>(std::ceil(std::max(box.radius, box.edge_width))) + 2;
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
        painter.drawImage(QRect(target.left(), target.top() + corner, part, inner_height), image,
                          QRect(0, corner, part, 1));
        painter.drawImage(QRect(right + corner - part, target.top() + corner, part, inner_height),
                          image, QRect(end - part, corner, part, 1));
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
    const QRect target = rect.toRect();
    if (box.fill.style() != Qt::SolidPattern || !CanPiece(painter, rect)) {
        DrawBoxShape(painter, rect, box);
        return;
    }
    const Tile& tile = TileOf(box);
    const int least = 2 * tile.corner + 1;
    if (target.width() < least || target.height() < least) {
        DrawBoxShape(painter, rect, box);
        return;
    }
    // Stretched smoothly, the one pixel of a side would blend with its neighbours.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    DrawFill(painter, tile, box.fill.color(), target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // The stroke blends some pixels of its corners twice, which no layer drawn once repeats.
    if (box.edge.isValid())
        DrawBoxLayers(painter, rect, box, false, true);
}

} // namespace velmorant::ui
