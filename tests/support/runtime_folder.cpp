/*
 * Finds the built programs through the environment and copies what a run needs into a folder of
 * the test's own.
 */
#include "tests/support/runtime_folder.h"

#include <cstdlib>
#include <stdexcept>

namespace velmorant::testing {

std::filesystem::path RuntimeFolder()
{
    const char* folder = std::getenv("VELMORANT_BIN_DIR");
    if (folder == nullptr || *folder == '\0')
        throw std::runtime_error("VELMORANT_BIN_DIR names no runtime folder: run this test "
                                 "through ctest, which sets it");
    // A relative value is resolved against the current folder now, so a later change of folder
    // does not alter the result.
    return std::filesystem::absolute(folder);
}

std::filesystem::path CopyRuntimeFolder(const std::filesystem::path& into)
{
    namespace fs = std::filesystem;
    const fs::path bin = into / "bin";
    fs::create_directories(bin);
    const fs::path runtime = RuntimeFolder();
    // fs::copy throws when the target file exists, so `into` must not already hold a copy.
    fs::copy(runtime / "velmorant", bin / "velmorant");
    fs::copy(runtime / "res", bin / "res", fs::copy_options::recursive);
    for (const fs::directory_entry& entry : fs::directory_iterator(runtime)) {
        // Only the last suffix counts: "a.so" is copied, "a.so.1" is not.
        if (entry.path().extension() == ".so")
            fs::copy(entry.path(), bin / entry.path().filename());
    }
    return bin;
}

} // namespace velmorant::testing
