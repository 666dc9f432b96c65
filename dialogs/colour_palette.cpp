/*
 * Draws a saturation and value field above a hue strip and turns mouse positions on them into a
 * colour. Hue, saturation and value are the working state and selected_ is the packed result;
 * setting a colour derives the first from the second, and dragging does the reverse. Scale maps
 * pixels to components and Offset maps them back to place the marks. A left press decides which
 * part a drag belongs to, and PickAt follows that part until the button is released.
 */
#include "dialogs/colour_palette.h"

#include "ui/resource_manager.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace velmorant {

namespace {

constexpr int kHueStripHeight = 12;
constexpr int kGap = 3;
constexpr int kMaxComponent = 255;
constexpr int kMaxHue = 359;

int Scale(int offset, int length, int maximum)
{
    // Dividing by length - 1 lets the last pixel reach the maximum: with 150 pixels and a maximum
    // of 255, offset 149 gives 255 and offset 75 gives 128. A length of 0 or 1 would leave nothing
    // to divide by, hence the 0.
    return length <= 1 ? 0 : std::clamp(offset * maximum / (length - 1), 0, maximum);
}

int Offset(int component, int length, int maximum)
{
    // The reverse of Scale, also rounding down, so a round trip can lose a pixel: 128 over 150
    // pixels gives 74, not 75.
    return length <= 1 ? 0 : component * (length - 1) / maximum;
}

} // namespace

ColourPalette::ColourPalette(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
}

void ColourPalette::setSelectedColour(quint32 argb)
{
    // Alpha is forced to 255 whatever the caller passes: 0x00102030 becomes 0xFF102030.
    selected_ = 0xFF000000u | argb;
    const QColor colour = QColor::fromRgba(selected_);
    // An achromatic colour has no hue (-1); the strip stays where it was.
    if (colour.hsvHue() >= 0)
        hue_ = colour.hsvHue();
    saturation_ = colour.hsvSaturation();
    value_ = colour.value();
    update();
    // Emitted even when the colour equals the previous one.
    Q_EMIT selectedColourChanged();
}

QRect ColourPalette::FieldRect() const
{
    // At the hinted height of 98 the field gets 83 rows, after 12 for the strip and 3 for the gap.
    // Below 15 it is empty rather than negative.
    return {0, 0, width(), std::max(0, height() - kHueStripHeight - kGap)};
}

QRect ColourPalette::HueStripRect() const
{
    return {0, height() - kHueStripHeight, width(), kHueStripHeight};
}

QSize ColourPalette::sizeHint() const
{
    return {150, 98};
}

void ColourPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect field = FieldRect();
    const QRect strip = HueStripRect();

    // Two layers make the field: white to the pure hue from left to right, then transparent to
    // black from top to bottom. The dark layer must come second, as it dims what lies under it.
    QLinearGradient saturation(field.topLeft(), field.topRight());
    saturation.setColorAt(0, Qt::white);
    saturation.setColorAt(1, QColor::fromHsv(hue_, kMaxComponent, kMaxComponent));
    painter.fillRect(field, saturation);
    QLinearGradient value(field.topLeft(), field.bottomLeft());
    value.setColorAt(0, Qt::transparent);
    value.setColorAt(1, Qt::black);
    painter.fillRect(field, value);

    QLinearGradient hues(strip.topLeft(), strip.topRight());
    // Seven stops, 60 degrees apart. The last would be 360 and is cut to 359, the highest hue
    // fromHsv takes and the one the strip's right end picks.
    for (int step = 0; step <= 6; ++step)
        hues.setColorAt(step / 6.0, QColor::fromHsv(std::min(step * 60, kMaxHue), kMaxComponent,
                                                    kMaxComponent));
    painter.fillRect(strip, hues);

    painter.setRenderHint(QPainter::Antialiasing);
    // QRect::bottom() is the last row inside the field, so value 0 marks that row and 255 the top
    // one.
    const QPoint mark(field.left() + Offset(saturation_, field.width(), kMaxComponent),
                      field.bottom() - Offset(value_, field.height(), kMaxComponent));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(value_ > 128 ? Qt::black : Qt::white, 1.5));
    painter.drawEllipse(mark, 4, 4);
    const int hue_x = strip.left() + Offset(hue_, strip.width(), kMaxHue);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(hue_x, strip.top(), hue_x, strip.bottom());
}

void ColourPalette::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (FieldRect().contains(point))
        drag_ = Drag::kField;
    else if (HueStripRect().contains(point))
        drag_ = Drag::kHue;
    // A press picks at once, without waiting for a move; one in the gap starts no drag and changes
    // nothing.
    PickAt(point);
}

void ColourPalette::mouseMoveEvent(QMouseEvent* event)
{
    // Without a drag PickAt returns early, so moves with another button held have no effect.
    PickAt(event->position().toPoint());
}

void ColourPalette::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        drag_ = Drag::kNone;
}

// A drag keeps to the part where it began, clamped to its edges.
void ColourPalette::PickAt(QPoint point)
{
    if (drag_ == Drag::kField) {
        const QRect field = FieldRect();
        saturation_ = Scale(point.x() - field.left(), field.width(), kMaxComponent);
        // Screen rows grow downwards but value grows upwards, so it is measured from the bottom.
        value_ = Scale(field.bottom() - point.y(), field.height(), kMaxComponent);
    } else if (drag_ == Drag::kHue) {
        const QRect strip = HueStripRect();
        hue_ = Scale(point.x() - strip.left(), strip.width(), kMaxHue);
    } else {
        return;
    }
    ChooseFromHsv();
}

void ColourPalette::ChooseFromHsv()
{
    // The three components stay as dragged and are not read back from the colour, which at value 0
    // or saturation 0 would lose the hue.
    selected_ = 0xFF000000u | QColor::fromHsv(hue_, saturation_, value_).rgb();
    update();
    Q_EMIT selectedColourChanged();
}

void RegisterColourPalette(ui::ResourceManager& resources)
{
    resources.RegisterWidgetClass(QString::fromLatin1(ColourPalette::kClassName),
                                  [](QWidget* parent) { return new ColourPalette(parent); });
}

} // namespace velmorant
