#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QtGlobal>

#include <map>
#include <tuple>

class QPainter;
class QRect;
class QRectF;

namespace velmorant::ui {

// A filled, outlined rounded box, the shape of nearly every role.
struct Box {
    QBrush fill;
    QColor edge; // none when invalid
    qreal radius = 0;
    qreal edge_width = 1;
};

// The box as an antialiased rounded rectangle, its outline inside rect.
void DrawBoxShape(QPainter& painter, const QRectF& rect, const Box& box);

// Draws boxes with the very pixels of DrawBoxShape at less cost. The corners and sides of a
// box's fill do not change with its size, so each fill is drawn once, small, and the fills of
// boxes of whole pixels are pieced together from it; of a one-pixel edge only the corners are
// stroked, its straight sides filled. The rest (gradients, fractions of a pixel, scaled
// painters, boxes too small) is drawn as a shape. UI thread only.
class BoxPainter {
public:
    void Draw(QPainter& painter, const QRectF& rect, const Box& box);

private:
    struct Tile {
        QImage fill;
        int corner = 0; // the side of each corner's square
        int part_rows = 0; // the rows of a side not wholly covered
    };
    // Fill colour, edge width (0 without an edge), radius.
    using Look = std::tuple<quint64, qreal, qreal>;

    const Tile& TileOf(const Box& box);
    static void DrawFill(QPainter& painter, const Tile& tile, const QColor& colour,
                         const QRect& target);

    std::map<Look, Tile> tiles_;
};

} // namespace velmorant::ui
