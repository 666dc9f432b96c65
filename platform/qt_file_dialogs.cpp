/*
 * Runs Qt's modal file dialogs for opening and saving through one shared routine, and remembers
 * the last choice for the next starting folder. That memory works in two steps: the chosen path is
 * stored at once, but its folder is adopted only when the next dialog starts and finds the file
 * there.
 */
#include "platform/qt_file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace velmorant {

QtFileDialogs::QtFileDialogs() : last_folder_(QDir::homePath()) {}

std::optional<std::filesystem::path>
QtFileDialogs::ChooseFileToOpen(QWidget* owner, const FileDialogRequest& request)
{
    return Run(owner, request, false);
}

std::optional<std::filesystem::path>
QtFileDialogs::ChooseFileToSave(QWidget* owner, const FileDialogRequest& request)
{
    return Run(owner, request, true);
}

std::optional<std::filesystem::path> QtFileDialogs::Run(QWidget* owner,
                                                        const FileDialogRequest& request, bool save)
{
    if (!last_chosen_.isEmpty() && QFileInfo::exists(last_chosen_))
        last_folder_ = QFileInfo(last_chosen_).absolutePath();
    QFileDialog dialog(owner);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type a name that does not exist yet, which saving needs.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A caption "Text" with the patterns *.txt and *.log becomes "Text (*.txt *.log)", the form Qt
    // parses.
    dialog.setNameFilter(request.filter_caption + QStringLiteral(" (") +
                         request.patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    dialog.setDefaultSuffix(request.default_suffix);
    dialog.setDirectory(request.start_folder.empty()
                            ? last_folder_
                            : QFile::decodeName(request.start_folder.c_str()));
    if (save && !request.suggested_name.isEmpty())
        dialog.selectFile(request.suggested_name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    last_chosen_ = chosen;
    // The file system's own encoding of the name, whatever characters it holds.
    return std::filesystem::path(QFile::encodeName(chosen).toStdString());
}

} // namespace velmorant
