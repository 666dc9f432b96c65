#pragma once

class QWheelEvent;
class QWidget;

namespace velmorant::ui {

// Sliders, combo boxes and spin boxes take the wheel only while they have the keyboard focus;
// otherwise the wheel scrolls what holds them, so that scrolling past a setting never edits it.

// Whether the rule covers the widget.
bool TakesWheelOnlyWithFocus(const QWidget& widget);
// Keeps the wheel from giving such a widget the focus (a click or Tab still does).
void FollowWheelFocusRule(QWidget& widget);
// A wheel event over such a widget without the focus goes to the scroll area around it, or up
// to its parents when there is none. True when the widget must not see the event.
bool PassWheelOn(QWidget& widget, QWheelEvent& event);

} // namespace velmorant::ui
