#include "platform/hook_library.h"

#include <dlfcn.h>

namespace velmorant {

namespace {

template <typename Function>
void LookUp(void* module, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(module, name));
}

} // namespace

HookLibrary::~HookLibrary()
{
    Unload();
}

bool HookLibrary::Load(const std::filesystem::path& library)
{
    Unload();
    module_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr)
        return false;
    LookUp(module_, "installmousehook", table_.installmousehook);
    LookUp(module_, "removemousehook", table_.removemousehook);
    LookUp(module_, "enablemousehook", table_.enablemousehook);
    LookUp(module_, "installhook", table_.installhook);
    LookUp(module_, "removehook", table_.removehook);
    LookUp(module_, "enablehook", table_.enablehook);
    LookUp(module_, "mousewheelenable", table_.mousewheelenable);
    return true;
}

void HookLibrary::Unload()
{
    table_ = HookTable{};
    if (module_ != nullptr)
        dlclose(module_);
    module_ = nullptr;
}

} // namespace velmorant
