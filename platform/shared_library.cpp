/*
 * Wraps dlopen, dlsym and dlclose around one handle that is null while nothing is loaded.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace velmorant {

SharedLibrary::~SharedLibrary()
{
    Close();
}

bool SharedLibrary::Open(const std::filesystem::path& path)
{
    // The previous library is closed first, so it is gone even when the new one fails to open.
    Close();
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return module_ != nullptr;
}

void SharedLibrary::Close()
{
    if (module_ != nullptr)
        dlclose(module_);
    module_ = nullptr;
}

void* SharedLibrary::Symbol(const char* name) const
{
    return module_ != nullptr ? dlsym(module_, name) : nullptr;
}

std::string SharedLibraryFileName(std::string_view name)
{
    std::string file(name);
    file += ".so";
    return file;
}

} // namespace velmorant
