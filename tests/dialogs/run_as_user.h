#pragma once

#include "dialogs/dialog_window.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace velmorant::testing {

// Runs the dialog modally over the owner as the program does; `during` acts as the user once it
// shows, and a dialog that it left open is closed with -1, which no caller takes for OK.
inline int RunAsUser(DialogWindow& dialog, ui::Window& owner, const std::function<void()>& during,
                     const QString& title = {})
{
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(dialog.widget());
        during();
        if (dialog.IsWindowVisible())
            dialog.Close(-1);
    });
    return RunModalDialog(dialog, owner, title);
}

} // namespace velmorant::testing
