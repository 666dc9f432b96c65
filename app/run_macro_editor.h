#pragma once

#include "macro_editor/ms_1_macro.h"
#include "page/macro_editor_context.h"

namespace velmorant {

// The page's macro editor: the editor window over the context, with the desktop's file dialogs
// and the recorder's memory of the whole run.
void RunMacroEditor(const MacroEditorContext& context, RecorderMemory& memory);

} // namespace velmorant
