/*
 * Writes the current macro to a file the user picks, and reads a macro file into the list. Both
 * ways use the same dialog settings, end quietly when the user cancels, and report a failure in a
 * message box. An imported macro is saved with the list first and then gets its row, whose
 * selection loads it into the editor.
 */
#include "dialogs/msg_wnd.h"
#include "macro/macro_file.h"
#include "macro_editor/ms_1_macro.h"
#include "platform/file_dialogs.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace velmorant {

namespace {

FileDialogRequest MacroFileDialog(const std::filesystem::path& data_folder)
{
    return {.filter_caption = QStringLiteral("Macro Flie"),
            .patterns = {QStringLiteral("*.macro"), QStringLiteral("*.MACRO")},
            .default_suffix = QStringLiteral("macro"),
            .start_folder = data_folder};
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

} // namespace

void CMS_1_Macro::ExportMacro()
{
    if (current_macro_ == nullptr || services_.file_dialogs == nullptr)
        return;
    const std::optional<std::filesystem::path> file =
        services_.file_dialogs->ChooseFileToSave(widget(), MacroFileDialog(services_.data_folder));
    if (!file)
        return;
    // This writes the stored record, so changes in work_events_ that have not been committed are
    // not in the file.
    if (!WriteMacroFile(*file, *current_macro_))
        ShowMessageBox(*this, QStringLiteral("warning_title_text"),
                       QStringLiteral("macro_export_failed_text"));
}

void CMS_1_Macro::ImportMacro()
{
    if (services_.file_dialogs == nullptr)
        return;
    const std::optional<std::filesystem::path> file =
        services_.file_dialogs->ChooseFileToOpen(widget(), MacroFileDialog(services_.data_folder));
    if (!file)
        return;
    MacroFileError error = MacroFileError::kNone;
    const MacroRecord* macro = ImportMacroFile(*file, macros_, error);
    // A null result means nothing was imported, and error then picks the message. The list is left
    // unsaved and no row is added, so rows and macros_ keep matching.
    if (macro == nullptr) {
        ShowMessageBox(*this, QStringLiteral("warning_title_text"), RefusalKey(error));
        return;
    }
    SaveMacroList();
    AppendMacroRow(*macro);
}

} // namespace velmorant
