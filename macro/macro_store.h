#pragma once

#include "macro/macro_record.h"
#include "profile/store_file.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmorant {

using MacroList = std::vector<std::unique_ptr<MacroRecord>>;

// data folder / "ms_1" / "macro.data": the records of the list, 240 bytes each, nothing else.
std::filesystem::path MacroStorePath(const std::filesystem::path& data_folder);

// Appends the records of macro.data, each sanitized. A missing or empty file adds nothing. A
// file whose length is not a multiple of 240 is kept aside as macro.data.bad, its whole records
// are loaded and a repaired file is written.
StoreLoad LoadMacros(const std::filesystem::path& data_folder, MacroList& macros);

// Replaces macro.data atomically, creating "ms_1" when it is missing; an empty list gives an
// empty file. False when it could not be written: the old file then stays as it was and error
// says why.
bool SaveMacros(const std::filesystem::path& data_folder, const MacroList& macros,
                std::error_code& error);
bool SaveMacros(const std::filesystem::path& data_folder, const MacroList& macros);

// Appends an empty record named add_macro_text followed by the number of macros, made unique.
MacroRecord& AppendNewMacro(MacroList& macros, std::u16string_view add_macro_text);
// The same, then saves the list.
MacroRecord& AddMacroRecord(const std::filesystem::path& data_folder, MacroList& macros,
                            std::u16string_view add_macro_text);

} // namespace velmorant
