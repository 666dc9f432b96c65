#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmorant {

// A shared library loaded at run time by full path, with its C exports looked up by name.
class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Binds every symbol at once, so that a library that cannot be used fails here and not at
    // its first call; nothing it defines is made visible to libraries loaded after it.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return module_ != nullptr; }

    // Null when the library is not open or has no export of that name.
    template <typename Function>
    void LookUp(const char* name, Function& function) const
    {
        function = reinterpret_cast<Function>(Symbol(name));
    }

private:
    void* Symbol(const char* name) const;

    void* module_ = nullptr;
};

// The file name this platform gives a shared library of that name: "Hook" is "Hook.so".
std::string SharedLibraryFileName(std::string_view name);

} // namespace velmorant
