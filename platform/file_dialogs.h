#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

class QWidget;

namespace velmorant {

// What a file dialog offers: one filter with its caption and patterns, the suffix a typed name
// without one gets, for a save the name it proposes, and the folder it opens in (empty: the
// dialogs' own choice).
struct FileDialogRequest {
    QString filter_caption;
    QStringList patterns;
    QString default_suffix;
    QString suggested_name;
    std::filesystem::path start_folder;
};

// The desktop's dialogs to choose a file to open or a file to save. Both run modally over the
// owner and give the chosen path, or none when the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    virtual std::optional<std::filesystem::path>
    ChooseFileToOpen(QWidget* owner, const FileDialogRequest& request) = 0;
    // Asks before a chosen file that exists is replaced.
    virtual std::optional<std::filesystem::path>
    ChooseFileToSave(QWidget* owner, const FileDialogRequest& request) = 0;
};

} // namespace velmorant
