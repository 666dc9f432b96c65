// macro.data as found on disk: every record loaded is sanitized, what loading writes back loads
// back equal and whole.

#include "fuzz/fuzz_support.h"
#include "macro/macro_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    const auto folder = fuzz::FreshFolder();
    fuzz::WriteFile(MacroStorePath(folder), {data, size});

    MacroList macros;
    const StoreLoad first = LoadMacros(folder, macros);
    FUZZ_CHECK(first != StoreLoad::kDamaged);
    FUZZ_CHECK(macros.size() == size / sizeof(MacroRecord));
    for (const auto& macro : macros)
        FUZZ_CHECK(macro->event_count <= kMaxMacroEvents);

    FUZZ_CHECK(SaveMacros(folder, macros));
    MacroList again;
    const StoreLoad second = LoadMacros(folder, again);
    FUZZ_CHECK(second == (macros.empty() ? StoreLoad::kMissing : StoreLoad::kWhole));
    FUZZ_CHECK(again.size() == macros.size());
    for (std::size_t i = 0; i < macros.size(); ++i)
        FUZZ_CHECK(fuzz::SameBytes(*again[i], *macros[i]));
    return 0;
}
