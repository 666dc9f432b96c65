#include "profile/atomic_file.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

namespace velmorant {
namespace {

namespace fs = std::filesystem;

// A random suffix keeps two writers of the same file from sharing one temporary file.
fs::path TemporaryPathBeside(const fs::path& path)
{
    std::random_device random;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".tmp%08x", static_cast<std::uint32_t>(random()));
    fs::path temporary = path;
    temporary += suffix;
    return temporary;
}

bool WriteParts(const fs::path& path, std::span<const ByteView> parts)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const ByteView part : parts)
        out.write(reinterpret_cast<const char*>(part.data()),
                  static_cast<std::streamsize>(part.size()));
    out.flush();
    out.close();
    return !out.fail();
}

} // namespace

bool ReplaceFileAtomically(const fs::path& path, std::span<const ByteView> parts)
{
    std::error_code error;
    // A renamed file would take the place of a link; the file it points to is what to replace.
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        target = fs::weakly_canonical(path, error);
        if (error)
            return false;
    }
    const fs::path temporary = TemporaryPathBeside(target);
    if (WriteParts(temporary, parts)) {
        fs::rename(temporary, target, error);
        if (!error)
            return true;
    }
    fs::remove(temporary, error);
    return false;
}

} // namespace velmorant
