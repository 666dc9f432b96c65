#pragma once

#include <QString>

class QWidget;

namespace velmorant::ui {

// What an open or save dialog offers: one filter ("Macro Flie", "*.macro *.MACRO"), the folder it
// starts in and the suffix a typed name without one gets.
struct FileDialogSettings {
    QString filter_name;
    QString filter_patterns;
    QString folder;
    QString default_suffix;
};

// The file dialogs behind one seam, so that tests answer them without a dialog on screen.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen existing file, empty when the user cancelled.
    virtual QString GetOpenFileName(QWidget* owner, const FileDialogSettings& settings) = 0;
    // The chosen file to write (an existing one only after the user agreed to replace it),
    // empty when the user cancelled.
    virtual QString GetSaveFileName(QWidget* owner, const FileDialogSettings& settings) = 0;
};

// The desktop's dialogs through QFileDialog.
class QtFileDialogs final : public FileDialogs {
public:
    QString GetOpenFileName(QWidget* owner, const FileDialogSettings& settings) override;
    QString GetSaveFileName(QWidget* owner, const FileDialogSettings& settings) override;
};

} // namespace velmorant::ui
