#pragma once

#include "platform/file_dialogs.h"

#include <QString>

namespace velmorant {

// Qt's file dialogs, which are the desktop's own (or its portal's) where the desktop has them.
// Unless the request names a folder, each dialog opens in the folder of the last chosen file that
// exists (a file that could not be written leaves its folder out), the user's home before that.
class QtFileDialogs final : public FileDialogs {
public:
    QtFileDialogs();

    std::optional<std::filesystem::path>
    ChooseFileToOpen(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<std::filesystem::path>
    ChooseFileToSave(QWidget* owner, const FileDialogRequest& request) override;

private:
    std::optional<std::filesystem::path> Run(QWidget* owner, const FileDialogRequest& request,
                                             bool save);

    QString last_folder_;
    QString last_chosen_;
};

} // namespace velmorant
