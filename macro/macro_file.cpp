#include "macro/macro_file.h"

#include "macro/sanitize_macro.h"
#include "profile/atomic_file.h"
#include "profile/name_rules.h"
#include "profile/store_file.h"

namespace velmorant {

std::unique_ptr<MacroRecord> ReadMacroFile(const std::filesystem::path& path, std::string& error)
{
    auto macro = std::make_unique<MacroRecord>();
    if (!ReadSingleBlockFile(path, std::as_writable_bytes(std::span{macro.get(), 1}), "macro file",
                             error))
        return nullptr;
    SanitizeMacroRecord(*macro);
    return macro;
}

bool WriteMacroFile(const std::filesystem::path& path, const MacroRecord& macro)
{
    const ByteView parts[] = {BytesOf(macro)};
    return ReplaceFileAtomically(path, parts);
}

MacroRecord* ImportMacroFile(const std::filesystem::path& path, MacroList& macros,
                             std::string& error)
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
