#pragma once

#include "keys/keyboard_layout.h"
#include "macro/macro_store.h"
#include "platform/hook_library.h"

#include <filesystem>
#include <functional>

namespace velmorant {

namespace ui {
class Window;
}

// What the macro editor works on: the page's macro list, which it edits and stores in the data
// folder, the hook library's entry points for recording (null while none is loaded) and the
// keyboard layout that names the keys.
struct MacroEditorContext {
    ui::Window& owner;
    MacroList& macros;
    std::filesystem::path data_folder;
    HookTable* hook_table = nullptr;
    const KeyboardLayout* layout = nullptr;
    // Saves the list and tells the user of a failure.
    std::function<void()> save_macros;
};

// Runs the macro editor modally over the owner. The editor sits beside the page, not under it,
// so the program hands the page the way to run it; the caller brings the buttons in line with
// the list afterwards in any case.
using MacroEditorRunner = std::function<void(const MacroEditorContext&)>;

} // namespace velmorant
