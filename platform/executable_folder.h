#pragma once

#include <filesystem>

namespace velmorant {

// The folder of the running executable, where the program's own files lie beside it; empty when
// the system does not tell.
std::filesystem::path ExecutableFolder();

} // namespace velmorant
