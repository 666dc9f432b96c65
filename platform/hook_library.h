#pragma once

#include "abi/hook_exports.h"
#include "platform/shared_library.h"

#include <filesystem>

namespace velmorant {

// The seven entry points of the input hook library. The main window owns the block; the page,
// the macro editor and the shortcut dialog use it by address. A pointer is null while the library
// is not loaded or lacks that export, and callers then skip the call.
struct HookTable {
    installmousehook_Fn installmousehook = nullptr;
    removemousehook_Fn removemousehook = nullptr;
    enablemousehook_Fn enablemousehook = nullptr;
    installhook_Fn installhook = nullptr;
    removehook_Fn removehook = nullptr;
    enablehook_Fn enablehook = nullptr;
    mousewheelenable_Fn mousewheelenable = nullptr;
};

// Hook.so loaded by full path, its exports looked up into a HookTable.
class HookLibrary {
public:
    HookLibrary() = default;
    ~HookLibrary();
    HookLibrary(const HookLibrary&) = delete;
    HookLibrary& operator=(const HookLibrary&) = delete;

    // False when the library cannot be loaded; the table then stays empty.
    bool Load(const std::filesystem::path& library);
    // Empties the table first, so that no caller reaches an unloaded library.
    void Unload();
    bool IsLoaded() const { return library_.IsOpen(); }

    HookTable& table() { return table_; }

private:
    SharedLibrary library_;
    HookTable table_;
};

} // namespace velmorant
