/*
 * Opens the macro editor as a modal dialog over the context's owner window, with the macros,
 * keyboard layout and save callback taken from that context.
 */
#include "app/run_macro_editor.h"

#include "dialogs/dialog_window.h"
#include "platform/qt_file_dialogs.h"

namespace velmorant {

void RunMacroEditor(const MacroEditorContext& context, RecorderMemory& memory)
{
    // Declared before the editor, which is handed its address, so it is destroyed after it.
    QtFileDialogs file_dialogs;
    CMS_1_Macro editor(context.macros, context.hook_table,
                       {.data_folder = context.data_folder,
                        .layout = context.layout,
                        .file_dialogs = &file_dialogs,
                        .memory = &memory,
                        .save_macros = context.save_macros,
                        .tick_count = {}});
    RunModalDialog(editor, context.owner, QStringLiteral("MS_1_Macro"));
}

} // namespace velmorant
