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
    return std::filesystem::absolute(folder);
}

} // namespace velmorant::testing
