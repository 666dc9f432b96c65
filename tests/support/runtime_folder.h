#pragma once

#include <filesystem>

namespace velmorant::testing {

// The folder of the built programs and driver libraries, as ctest names it in
// VELMORANT_BIN_DIR. Throws when the variable is not set, so that a test run outside ctest
// fails at once and says why instead of looking for the programs elsewhere.
std::filesystem::path RuntimeFolder();

} // namespace velmorant::testing
