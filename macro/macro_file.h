#pragma once

#include "macro/macro_record.h"
#include "macro/macro_store.h"

#include <filesystem>
#include <memory>
#include <string>

namespace velmorant {

// A *.macro file: exactly one 240-byte record. Returns nullptr and a one-line reason in error
// when the file is missing, unreadable or of another length; the record comes back sanitized.
std::unique_ptr<MacroRecord> ReadMacroFile(const std::filesystem::path& path, std::string& error);

// Replaces the file atomically; false when it could not be written (the old file then stays).
bool WriteMacroFile(const std::filesystem::path& path, const MacroRecord& macro);

// Reads a macro file and appends its record to the list under a name unique in it; every other
// byte stays as the file gave it. Returns the new record, or nullptr with error set. The caller
// saves the list.
MacroRecord* ImportMacroFile(const std::filesystem::path& path, MacroList& macros,
                             std::string& error);

} // namespace velmorant
