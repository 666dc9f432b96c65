/*
 * While active, filters the events of the whole application and swallows key events meant for
 * widgets in the guarded window.
 */
#include "macro_editor/key_guard.h"

#include <QApplication>
#include <QEvent>

namespace velmorant {

KeyGuard::KeyGuard(QWidget* window) : window_(window) {}

KeyGuard::~KeyGuard()
{
    SetActive(false);
}

void KeyGuard::SetActive(bool active)
{
    if (active == active_ || qApp == nullptr)
        return;
    active_ = active;
    if (active)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool KeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Other windows keep their keys. window_ turns null once its widget is destroyed, and then
        // nothing is swallowed.
        return widget != nullptr && window_ != nullptr && widget->window() == window_->window();
    }
    default:
        return false;
    }
}

} // namespace velmorant
