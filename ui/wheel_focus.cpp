/*
 * Settles who gets the wheel over sliders, combo boxes and spin boxes. A window runs
 * FollowWheelFocusRule on each such widget once, then hands the wheel events it filters there to
 * PassWheelOn. That lets a focused widget scroll itself; for another it sends a copy to the
 * nearest scroll area, or ignores the event so that Qt offers it to the parents.
 */
#include "ui/wheel_focus.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace velmorant::ui {

namespace {

QAbstractScrollArea* ScrollAreaAround(QWidget& widget)
{
    for (QWidget* parent = widget.parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent))
            return area;
        // The window itself is still tested before the climb ends, so a dialog does not scroll an
        // area of its owner.
        if (parent->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

bool TakesWheelOnlyWithFocus(const QWidget& widget)
{
    // A scroll bar is what the wheel is meant to move.
    if (qobject_cast<const QScrollBar*>(&widget) != nullptr)
        return false;
    return qobject_cast<const QAbstractSlider*>(&widget) != nullptr ||
           qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr;
}

void FollowWheelFocusRule(QWidget& widget)
{
    if (widget.focusPolicy() == Qt::WheelFocus)
        widget.setFocusPolicy(Qt::StrongFocus);
}

bool PassWheelOn(QWidget& widget, QWheelEvent& event)
{
    if (widget.hasFocus())
        return false;
    QAbstractScrollArea* area = ScrollAreaAround(widget);
    if (area == nullptr) {
        // Ignored, a spontaneous event travels on to the parents.
        event.ignore();
        return true;
    }
    QWidget* viewport = area->viewport();
    // The copy carries the pointer's place in the viewport's own coordinates, not the widget's.
    QWheelEvent passed(viewport->mapFromGlobal(event.globalPosition()), event.globalPosition(),
                       event.pixelDelta(), event.angleDelta(), event.buttons(), event.modifiers(),
                       event.phase(), event.inverted(), event.source());
    QCoreApplication::sendEvent(viewport, &passed);
    event.accept();
    return true;
}

} // namespace velmorant::ui
