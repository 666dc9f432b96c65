#pragma once

#include <filesystem>

namespace velmorant::testing {

// The folder of the built programs and driver libraries, as ctest names it in
// VELMORANT_BIN_DIR. Throws when the variable is not set, so that a test run outside ctest
// fails at once and says why instead of looking for the programs elsewhere.
std::filesystem::path RuntimeFolder();

// A copy of the program, its driver libraries and its skin in `into`/bin, so that the program's
// data folder beside it starts empty; returns that folder.
std::filesystem::path CopyRuntimeFolder(const std::filesystem::path& into);

} // namespace velmorant::testing
