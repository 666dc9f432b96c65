#include "page/apply_ring.h"

#include "ui/resource_manager.h"

#include <QPainter>
#include <QPen>
#include <QTimerEvent>

namespace velmorant {

namespace {

constexpr int kFullTurn = 360;
constexpr int kArcDegrees = 270;
// QPainter counts arcs in sixteenths of a degree.
constexpr int kSixteenths = 16;
constexpr qreal kPenWidth = 3.0;
constexpr int kSide = 24;

} // namespace

// Opaque over the window's own colour, on which the skin places it, so that a frame repaints
// the ring's square and nothing behind it.
ApplyRing::ApplyRing(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ApplyRing::setRingColour(const QColor& colour)
{
    ring_colour_ = colour;
    update();
}

// Follows the widget's own flag rather than show events, so the ring turns from the moment the
// apply shows it even while the window is still hidden to the tray.
void ApplyRing::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (visible)
        frames_.start(kFrameMs, this);
    else
        frames_.stop();
}

QSize ApplyRing::sizeHint() const
{
    return {kSide, kSide};
}

void ApplyRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ring_colour_, kPenWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qreal inset = kPenWidth;
    const QRectF bounds = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt turns positive angles counter-clockwise: the minus makes the ring turn clockwise.
    painter.drawArc(bounds, -angle_ * kSixteenths, kArcDegrees * kSixteenths);
}

void ApplyRing::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != frames_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    angle_ = (angle_ + kDegreesPerFrame) % kFullTurn;
    update();
}

void RegisterApplyRing(ui::ResourceManager& resources)
{
    resources.RegisterWidgetClass(QString::fromLatin1(ApplyRing::kClassName),
                                  [](QWidget* parent) { return new ApplyRing(parent); });
}

} // namespace velmorant
