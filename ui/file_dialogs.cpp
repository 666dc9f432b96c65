/*
 * Answers both file questions with one modal QFileDialog, built anew for each request and
 * differing only in its accept mode.
 */
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace velmorant::ui {

namespace {

QString RunDialog(QWidget* owner, const FileDialogSettings& settings, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner, QString(), settings.folder);
    dialog.setAcceptMode(mode);
    // A save may name a file that does not exist yet, an open may not.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // Qt takes the patterns from the parentheses: "Text" and "*.txt *.log" become "Text (*.txt
    // *.log)".
    dialog.setNameFilter(settings.filter_name + QStringLiteral(" (") + settings.filter_patterns +
                         QLatin1Char(')'));
    dialog.setDefaultSuffix(settings.default_suffix);
    // Cancelling gives an empty string, which callers must check before using the result as a
    // path.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

} // namespace

QString QtFileDialogs::GetOpenFileName(QWidget* owner, const FileDialogSettings& settings)
{
    return RunDialog(owner, settings, QFileDialog::AcceptOpen);
}

QString QtFileDialogs::GetSaveFileName(QWidget* owner, const FileDialogSettings& settings)
{
    return RunDialog(owner, settings, QFileDialog::AcceptSave);
}

} // namespace velmorant::ui
