#pragma once

#include "ui/window.h"

#include <QString>

namespace velmorant {

// The form every small window of the program takes: a fixed window class name and skin file per
// class, the fields its caller fills before the window is made and reads after it closed, and
// `auto_delete` (of ui::Window) for the one dialog that is not modal.
class DialogWindow : public ui::Window {
public:
    DialogWindow(QString window_class_name, QString skin_file);

protected:
    QString GetWindowClassName() const override { return window_class_name_; }
    QString GetSkinFile() const override { return skin_file_; }

private:
    QString window_class_name_;
    QString skin_file_;
};

// Makes the dialog's window over the parent, centres it there and runs it modally: the value it
// closed with, where only 1 means acceptance.
int RunModalDialog(DialogWindow& dialog, ui::Window& parent, const QString& title = {});

} // namespace velmorant
