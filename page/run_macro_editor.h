#pragma once

#include "keys/keyboard_layout.h"
#include "macro/macro_store.h"
#include "macro_editor/ms_1_macro.h"
#include "platform/hook_library.h"

#include <filesystem>
#include <functional>

namespace velmorant {

namespace ui {
class Window;
}

// What the macro editor works on: the page's macro list, which it edits and stores in the data
// folder, and the hook library's entry points for recording (null while none is loaded), with
// the keyboard layout that names the keys and what the recorder remembers between openings.
struct MacroEditorContext {
    ui::Window& owner;
    MacroList& macros;
    std::filesystem::path data_folder;
    HookTable* hook_table = nullptr;
    const KeyboardLayout* layout = nullptr;
    RecorderMemory* memory = nullptr;
    // Saves the list and tells the user of a failure.
    std::function<void()> save_macros;
};

// Runs the macro editor modally over the owner; its result is of no use to the caller, which
// brings the buttons in line with the list afterwards in any case.
void RunMacroEditor(const MacroEditorContext& context);

} // namespace velmorant
