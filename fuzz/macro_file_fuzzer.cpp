// A *.macro file from anywhere: refused with a reason, or a record that imports under a unique
// name and, assigned to a button, makes reports the mouse takes.

#include "fuzz/fuzz_support.h"
#include "macro/macro_file.h"
#include "profile/button_function.h"
#include "profile/profile_defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    const auto folder = fuzz::FreshFolder();
    const auto path = folder / "in.macro";
    fuzz::WriteFile(path, {data, size});

    MacroList macros;
    // A record stands in the list beforehand, so that the import has a name to differ from and a
    // refusal can be seen to leave the list at one record.
    macros.push_back(std::make_unique<MacroRecord>());
    MacroFileError error = MacroFileError::kNone;
    MacroRecord* imported = ImportMacroFile(path, macros, error);
    // A null result and an error must come together; either one alone is a finding.
    FUZZ_CHECK((imported == nullptr) == (error != MacroFileError::kNone));
    FUZZ_CHECK(macros.size() == (imported ? 2u : 1u));
    if (!imported)
        return 0;
    FUZZ_CHECK(imported == macros.back().get());
    FUZZ_CHECK(imported->name.text() != macros.front()->name.text());
    FUZZ_CHECK(imported->event_count <= kMaxMacroEvents);

    ProfileData profile;
    MakeNewProfile(profile, u"Fuzz");
    ButtonEntry& entry = profile.buttons[2];
    entry.function_code = Code(ButtonFunction::Macro);
    entry.macro_name.set(imported->name.text());
    entry.macro_event_count = static_cast<std::uint16_t>(imported->event_count);
    // The size is that of the button's array, so the record's events must be at least as large.
    std::memcpy(entry.macro_events, imported->events, sizeof entry.macro_events);
    fuzz::CheckReportsPassTheMouse(profile);

    const auto written = folder / "out.macro";
    FUZZ_CHECK(WriteMacroFile(written, *imported));
    const std::unique_ptr<MacroRecord> again = ReadMacroFile(written, error);
    // The comparison is by bytes, so event slots past event_count must survive the round trip too.
    FUZZ_CHECK(again != nullptr && fuzz::SameBytes(*again, *imported));
    return 0;
}
