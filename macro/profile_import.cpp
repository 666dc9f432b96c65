/*
 * Brings a profile file into the profile list and its macros into the macro list. ImportProfile
 * reads the block, settles its name, then hands each macro button to AddButtonMacro before
 * appending the profile. Both lists change in memory only, so saving them is left to the caller.
 */
#include "macro/profile_import.h"

#include "profile/button_function.h"
#include "profile/name_rules.h"
#include "profile/profile_file.h"

#include <cstring>
#include <memory>

namespace velmorant {

namespace fs = std::filesystem;

namespace {

// The button's own copy of its macro becomes a record of the macro list, and the button points
// at that record.
void AddButtonMacro(ButtonEntry& entry, MacroList& macros)
{
    auto macro = std::make_unique<MacroRecord>();
    // Each record is appended before the next button is handled, so two buttons with the same
    // macro name end up with two differently named records.
    const std::u16string name = MakeUniqueName(macros, entry.macro_name.text());
    macro->name.set(name);
    entry.macro_name.set(name);
    macro->reserved = entry.macro_repeat_count;
    macro->event_count = static_cast<std::uint16_t>(entry.macro_event_count);
    std::memcpy(macro->events, entry.macro_events, sizeof macro->events);
    // Taken before push_back, the size is the new record's position: with five macros in the list
    // it is 5.
    entry.macro_index = static_cast<std::int32_t>(macros.size());
    macros.push_back(std::move(macro));
}

} // namespace

ProfileImport ImportProfile(const fs::path& file, ProfileList& profiles, MacroList& macros)
{
    ProfileImport result;
    std::unique_ptr<ProfileData> profile = ReadProfileFile(file, result.error);
    if (!profile)
        return result;
    const std::u16string name = profile->profile_name.text();
    if (NameExists(profiles, name))
        profile->profile_name.set(MakeUniqueName(profiles, name));
    for (int i = 0; i < kButtonCount; ++i) {
        if (profile->buttons[i].function_code != Code(ButtonFunction::Macro))
            continue;
        AddButtonMacro(profile->buttons[i], macros);
        result.macros_added = true;
    }
    profiles.push_back(std::move(profile));
    result.profile = profiles.back().get();
    return result;
}

} // namespace velmorant
