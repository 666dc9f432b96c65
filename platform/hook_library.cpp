/*
 * Fills one table of function pointers from a library loaded at run time, and clears it again on
 * unload.
 */
#include "platform/hook_library.h"

namespace velmorant {

HookLibrary::~HookLibrary()
{
    Unload();
}

bool HookLibrary::Load(const std::filesystem::path& library)
{
    Unload();
    if (!library_.Open(library))
        return false;
    // An export the library lacks leaves null in its entry and does not fail the load.
    library_.LookUp("installmousehook", table_.installmousehook);
    library_.LookUp("removemousehook", table_.removemousehook);
    library_.LookUp("enablemousehook", table_.enablemousehook);
    library_.LookUp("installhook", table_.installhook);
    library_.LookUp("removehook", table_.removehook);
    library_.LookUp("enablehook", table_.enablehook);
    library_.LookUp("mousewheelenable", table_.mousewheelenable);
    return true;
}

void HookLibrary::Unload()
{
    table_ = HookTable{};
    library_.Close();
}

} // namespace velmorant
