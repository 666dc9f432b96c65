#pragma once

#include <QApplication>
#include <QRectF>
#include <QWheelEvent>
#include <QWidget>

namespace velmorant::testing {

// Notches of the mouse wheel over the widget's centre, as the system sends them: positive away
// from the user.
inline void TurnWheel(QWidget& widget, int notches)
{
    const QPointF centre = QRectF(widget.rect()).center();
    QWheelEvent event(centre, widget.mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

} // namespace velmorant::testing
