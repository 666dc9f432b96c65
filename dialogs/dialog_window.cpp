/*
 * Keeps the class name and skin file a dialog is built from, and runs a dialog modally as a
 * frameless tool window.
 */
#include "dialogs/dialog_window.h"

#include <utility>

namespace velmorant {

DialogWindow::DialogWindow(QString window_class_name, QString skin_file)
    : window_class_name_(std::move(window_class_name)), skin_file_(std::move(skin_file))
{}

int RunModalDialog(DialogWindow& dialog, ui::Window& parent, const QString& title)
{
    dialog.Create(parent, title, ui::kWindowFrameless | ui::kWindowTool);
    dialog.CenterWindow();
    return dialog.ShowModal();
}

} // namespace velmorant
