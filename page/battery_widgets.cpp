/*
 * Paints two progress bars by hand and registers them as widget classes for skin files. Both take
 * their state from QProgressBar's range and value, and a shared connection repaints them whenever
 * the value changes. The icon draws its outline and steps afresh on every paint, while the bar
 * keeps a finished pixmap for each range and value and copies it until its pixel size changes. The
 * bar tells Qt not to clear its background, so its drawing has to cover the whole rectangle.
 */
#include "page/battery_widgets.h"

#include "ui/resource_manager.h"
#include "ui/skin_colours.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmorant {

namespace {

constexpr qreal kOutlineWidth = 1.5;
constexpr qreal kNubWidth = 2.5;
constexpr qreal kCorner = 2.5;
constexpr qreal kBarCorner = 4.0;

void FillRounded(QPainter& painter, const QRectF& rect, const QColor& colour, qreal corner)
{
    QPainterPath path;
    path.addRoundedRect(rect, corner, corner);
    painter.fillPath(path, colour);
}

// QProgressBar repaints itself only for changes its own painting would show.
void RepaintOnEveryChange(QProgressBar& bar)
{
    QObject::connect(&bar, &QProgressBar::valueChanged, &bar, [&bar] { bar.update(); });
}

} // namespace

BatteryIcon::BatteryIcon(QWidget* parent) : QProgressBar(parent)
{
    // The range comes first: QProgressBar ignores a value outside it, so -1 for "no level" needs
    // -1 as the minimum.
    setRange(-1, 100);
    setValue(-1);
    setTextVisible(false);
    RepaintOnEveryChange(*this);
}

int BatteryIcon::StepsFor(int level)
{
    if (level <= 0)
        return 0;
    // Rounds up, so a battery that is not empty shows at least one step: levels 1 to 20 give 1,
    // level 21 gives (105 + 99) / 100 = 2, and a level above 100 counts as 100.
    return std::min(kSteps, (std::min(level, 100) * kSteps + 99) / 100);
}

void BatteryIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int level = value();
    const QColor edge = level < 0 ? ui::skin::kMutedText : ui::skin::kSoftText;
    const QRectF bounds = QRectF(rect());
    // A pen is centred on its path, so the body is inset by half the pen's width; otherwise the
    // widget's edge would clip the outline.
    const QRectF body(bounds.left() + kOutlineWidth / 2, bounds.top() + kOutlineWidth / 2,
                      bounds.width() - kNubWidth - kOutlineWidth, bounds.height() - kOutlineWidth);
    painter.setPen(QPen(edge, kOutlineWidth));
    painter.drawRoundedRect(body, kCorner, kCorner);
    const qreal nub_height = bounds.height() * 0.4;
    FillRounded(painter,
                QRectF(body.right() + kOutlineWidth / 2, bounds.center().y() - nub_height / 2,
                       kNubWidth - kOutlineWidth / 2, nub_height),
                edge, 1.0);

    const int steps = StepsFor(level);
    if (steps == 0)
        return;
    const QRectF inside = body.adjusted(2 * kOutlineWidth, 2 * kOutlineWidth, -2 * kOutlineWidth,
                                        -2 * kOutlineWidth);
    const qreal gap = 1.0;
    const qreal step_width = (inside.width() - gap * (kSteps - 1)) / kSteps;
    const QColor fill = level <= kLowBatteryLevel ? ui::skin::kRecord : ui::skin::kAccent;
    for (int step = 0; step < steps; ++step)
        painter.fillRect(QRectF(inside.left() + step * (step_width + gap), inside.top(), step_width,
                                inside.height()),
                         fill);
}

PowerBar::PowerBar(QWidget* parent) : QProgressBar(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setTextVisible(false);
    RepaintOnEveryChange(*this);
}

bool PowerBar::event(QEvent* event)
{
    const bool handled = QProgressBar::event(event);
    // Polishing a progress bar clears the flag; it is set again once the look is in place.
    if (event->type() == QEvent::Polish)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

void PowerBar::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The kept pixmaps all have one size, so looking at the first is enough to drop them all after
    // a change.
    if (!drawn_.empty() && drawn_.begin()->second.size() != pixels)
        drawn_.clear();
    auto [frame, added] = drawn_.try_emplace(std::tuple(minimum(), maximum(), value()));
    if (added) {
        frame->second = QPixmap(pixels);
        // Lets Draw work in widget coordinates: at a ratio of 1.5, a bar of 100 by 8 gets 150 by
        // 12 pixels.
        frame->second.setDevicePixelRatio(ratio);
        QPainter offscreen(&frame->second);
        Draw(offscreen);
    }
    QPainter(this).drawPixmap(0, 0, frame->second);
}

void PowerBar::Draw(QPainter& painter) const
{
    // A new pixmap's pixels are undefined, and the rounded track leaves the corners uncovered, so
    // the full rectangle is filled first.
    painter.fillRect(rect(), ui::skin::kRaised);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect());
    FillRounded(painter, track, ui::skin::kEdge, kBarCorner);
    const qint64 span = qint64(maximum()) - minimum();
    if (span <= 0 || value() <= minimum())
        return;
    // With a range of 0 to 100, value 25 gives 0.25, which fills 50 of a track 200 wide.
    const qreal share = std::min<qreal>(qreal(value() - minimum()) / qreal(span), 1.0);
    QRectF chunk = track;
    chunk.setWidth(track.width() * share);
    FillRounded(painter, chunk, ui::skin::kAccent, kBarCorner);
}

void RegisterBatteryWidgets(ui::ResourceManager& resources)
{
    resources.RegisterWidgetClass(QString::fromLatin1(BatteryIcon::kClassName),
                                  [](QWidget* parent) { return new BatteryIcon(parent); });
    resources.RegisterWidgetClass(QString::fromLatin1(PowerBar::kClassName),
                                  [](QWidget* parent) { return new PowerBar(parent); });
}

} // namespace velmorant
