#pragma once

#include "macro/macro_store.h"
#include "platform/hook_library.h"

#include <filesystem>
#include <functional>

namespace velmorant {

namespace ui {
class Window;
}

// What the macro editor works on: the page's macro list, which it edits and stores in the data
// folder, and the hook library's entry points for recording (null while none is loaded).
struct MacroEditorContext {
    ui::Window& owner;
    MacroList& macros;
    std::filesystem::path data_folder;
    HookTable* hook_table = nullptr;
    // Saves the macro list and shows a failure in the main window (retried at exit).
    std::function<void()> save_macros;
};

// Runs the macro editor modally over the owner; its result is of no use to the caller, which
// brings the buttons in line with the list afterwards in any case.
void RunMacroEditor(const MacroEditorContext& context);

} // namespace velmorant
