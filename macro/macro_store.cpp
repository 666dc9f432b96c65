/*
 * Loads, saves and extends the macro list kept in macro.data. LoadMacros appends what the file
 * holds and sanitizes it, while SaveMacros writes the whole list out again. AddMacroRecord joins
 * AppendNewMacro with a save.
 */
#include "macro/macro_store.h"

#include "macro/sanitize_macro.h"
#include "profile/atomic_file.h"
#include "profile/name_rules.h"

namespace velmorant {

namespace fs = std::filesystem;

fs::path MacroStorePath(const fs::path& data_folder)
{
    return StoreFilePath(data_folder, "macro.data");
}

StoreLoad LoadMacros(const fs::path& data_folder, MacroList& macros)
{
    // The list may already hold records; only those from this position on came from the file.
    const std::size_t first_new = macros.size();
    const StoreLoad status = ReadStoreFile(MacroStorePath(data_folder), {}, macros);
    for (std::size_t i = first_new; i < macros.size(); ++i)
        SanitizeMacroRecord(*macros[i]);
    if (status == StoreLoad::kRepaired)
        SaveMacros(data_folder, macros);
    return status;
}

bool SaveMacros(const fs::path& data_folder, const MacroList& macros, std::error_code& error)
{
    // The views point into the records themselves, so the list must stay unchanged until the save
    // returns.
    std::vector<ByteView> parts;
    parts.reserve(macros.size());
    for (const auto& macro : macros)
        parts.push_back(BytesOf(*macro));
    return SaveStoreFile(MacroStorePath(data_folder), parts, error);
}

bool SaveMacros(const fs::path& data_folder, const MacroList& macros)
{
    std::error_code error;
    return SaveMacros(data_folder, macros, error);
}

MacroRecord& AppendNewMacro(MacroList& macros, std::u16string_view add_macro_text)
{
    std::u16string name(add_macro_text);
    // With two macros in the list the number is 3; if an earlier deletion left that name in use,
    // MakeUniqueName picks another.
    name += DecimalText(macros.size() + 1);
    auto macro = std::make_unique<MacroRecord>();
    macro->name.set(MakeUniqueName(macros, name));
    macros.push_back(std::move(macro));
    return *macros.back();
}

MacroRecord& AddMacroRecord(const fs::path& data_folder, MacroList& macros,
                            std::u16string_view add_macro_text)
{
    MacroRecord& macro = AppendNewMacro(macros, add_macro_text);
    SaveMacros(data_folder, macros);
    return macro;
}

} // namespace velmorant
