/*
 * Reads and writes single macros, each as the raw bytes of one record. ImportMacroFile builds on
 * ReadMacroFile and touches the list only after the record was accepted, so a refused file changes
 * nothing there.
 */
#include "macro/macro_file.h"

#include "macro/sanitize_macro.h"
#include "profile/atomic_file.h"
#include "profile/name_rules.h"
#include "profile/store_file.h"

#include <string>
#include <system_error>

namespace velmorant {

std::unique_ptr<MacroRecord> ReadMacroFile(const std::filesystem::path& path, MacroFileError& error)
{
    auto macro = std::make_unique<MacroRecord>();
    std::string reason;
    if (!ReadSingleBlockFile(path, std::as_writable_bytes(std::span{macro.get(), 1}), "macro file",
                             reason)) {
        // The length is looked up only after a failed read, to choose the reason: a 100-byte file
        // gives kWrongLength, while a missing one sets size_error and gives kUnreadable.
        std::error_code size_error;
        const auto size = std::filesystem::file_size(path, size_error);
        error = !size_error && size != kMacroRecordSize ? MacroFileError::kWrongLength
                                                        : MacroFileError::kUnreadable;
        return nullptr;
    }
    // This test has to come before SanitizeMacroRecord, which would clamp a count of 60 to 46 and
    // hide the error.
    if (macro->event_count < 0 || macro->event_count > kMaxMacroEvents) {
        error = MacroFileError::kEventCount;
        return nullptr;
    }
    SanitizeMacroRecord(*macro);
    error = MacroFileError::kNone;
    return macro;
}

bool WriteMacroFile(const std::filesystem::path& path, const MacroRecord& macro)
{
    const ByteView parts[] = {BytesOf(macro)};
    return ReplaceFileAtomically(path, parts);
}

MacroRecord* ImportMacroFile(const std::filesystem::path& path, MacroList& macros,
                             MacroFileError& error)
{
    std::unique_ptr<MacroRecord> macro = ReadMacroFile(path, error);
    if (!macro)
        return nullptr;
    const std::u16string name = macro->name.text();
    if (NameExists(macros, name))
        macro->name.set(MakeUniqueName(macros, name));
    macros.push_back(std::move(macro));
    return macros.back().get();
}

} // namespace velmorant
