#pragma once

#include "macro/macro_record.h"
#include "macro/macro_store.h"

#include <filesystem>
#include <memory>

namespace velmorant {

// Why a macro file was refused.
enum class MacroFileError {
    kNone,
    kUnreadable, // missing, or it could not be read
    kWrongLength, // not exactly one 240-byte record
    kEventCount, // event_count outside 0..46: its events cannot be told from the rest
};

// A *.macro file: exactly one 240-byte record. Returns nullptr and the reason in error when the
// file is refused; a name without its NUL comes back cut to 23 characters.
std::unique_ptr<MacroRecord> ReadMacroFile(const std::filesystem::path& path,
                                           MacroFileError& error);

// Replaces the file atomically; false when it could not be written (the old file then stays).
bool WriteMacroFile(const std::filesystem::path& path, const MacroRecord& macro);

// Reads a macro file and appends its record to the list under a name unique in it; every other
// byte stays as the file gave it. Returns the new record, or nullptr with error set and the list
// unchanged. The caller saves the list.
MacroRecord* ImportMacroFile(const std::filesystem::path& path, MacroList& macros,
                             MacroFileError& error);

} // namespace velmorant
