#include "dialogs/msg_wnd.h"
#include "macro/macro_file.h"
#include "macro_editor/ms_1_macro.h"
#include "ui/file_dialogs.h"

#include <QString>

#include <filesystem>

namespace velmorant {

namespace {

ui::FileDialogSettings MacroFileDialog(const std::filesystem::path& data_folder)
{
    return {QStringLiteral("Macro Flie"), QStringLiteral("*.macro *.MACRO"),
            QString::fromStdString(data_folder.string()), QStringLiteral("macro")};
}

// The message key that tells the user why a file was not imported.
QString RefusalKey(MacroFileError error)
{
    switch (error) {
    case MacroFileError::kWrongLength:
        return QStringLiteral("macro_file_length_text");
    case MacroFileError::kEventCount:
        return QStringLiteral("macro_file_count_text");
    case MacroFileError::kUnreadable:
    case MacroFileError::kNone:
        break;
    }
    return QStringLiteral("macro_file_unreadable_text");
}

std::filesystem::path PathOf(const QString& file)
{
    return std::filesystem::path(file.toStdString());
}

} // namespace

void CMS_1_Macro::ExportMacro()
{
    if (current_macro_ == nullptr || services_.file_dialogs == nullptr)
        return;
    const QString file =
        services_.file_dialogs->GetSaveFileName(widget(), MacroFileDialog(services_.data_folder));
    if (file.isEmpty())
        return;
    if (!WriteMacroFile(PathOf(file), *current_macro_))
        ShowMessageBox(*this, QStringLiteral("warning_title_text"),
                       QStringLiteral("macro_export_failed_text"));
}

void CMS_1_Macro::ImportMacro()
{
    if (services_.file_dialogs == nullptr)
        return;
    const QString file =
        services_.file_dialogs->GetOpenFileName(widget(), MacroFileDialog(services_.data_folder));
    if (file.isEmpty())
        return;
    MacroFileError error = MacroFileError::kNone;
    const MacroRecord* macro = ImportMacroFile(PathOf(file), macros_, error);
    if (macro == nullptr) {
        ShowMessageBox(*this, QStringLiteral("warning_title_text"), RefusalKey(error));
        return;
    }
    SaveMacroList();
    AppendMacroRow(*macro);
}

} // namespace velmorant
