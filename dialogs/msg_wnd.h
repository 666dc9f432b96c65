#pragma once

#include "dialogs/dialog_window.h"

#include <QString>

namespace velmorant {

namespace ui {
class Control;
}

// The message box: a title and a message, both language keys, with OK and Cancel.
class CMsgWnd final : public DialogWindow {
public:
    CMsgWnd();

    QString title_key;
    QString message_key;
    // When set, the message's text with "%1" replaced by it, such as the name of a file.
    QString message_argument;

protected:
    void OnSkinReady() override;
    void Notify(const ui::Notification& notification) override;
};

// Shows the box modally over the parent: 1 after "btn_ok", 0 after "btn_cancel" or any other way
// of closing it.
int ShowMessageBox(ui::Window& parent, const QString& title_key, const QString& message_key,
                   const QString& message_argument = {});

} // namespace velmorant
