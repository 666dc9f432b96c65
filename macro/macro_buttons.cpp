/*
 * Brings button entries back in line with the macro list after it was edited. SyncMacroButtons
 * walks the linked entries of each profile, lets TakesPart pick those that concern a macro and
 * looks each one up by name with FindMacro. A hit goes through CopyMacroSteps, a miss through
 * ResetToDefault. The profiles change in memory only, and the returned flags tell the caller which
 * of them were touched.
 */
#include "macro/macro_buttons.h"

#include "profile/button_function.h"
#include "profile/name_rules.h"

#include <algorithm>
#include <cstring>

namespace velmorant {

namespace {

const MacroRecord* FindMacro(const MacroList& macros, const Utf16Text<24>& name)
{
    const std::u16string wanted = name.text();
    const auto found = std::find_if(macros.begin(), macros.end(), [&wanted](const auto& macro) {
        return EqualIgnoringCase(macro->name, wanted);
    });
    return found == macros.end() ? nullptr : found->get();
}

bool TakesPart(const ButtonEntry& entry)
{
    // A button since given another function still counts while it carries a macro name.
    return entry.function_code == Code(ButtonFunction::Macro) || !entry.macro_name.empty();
}

void ResetToDefault(ButtonEntry& entry, int button)
{
    std::memset(&entry, 0, sizeof entry);
    entry.function_code = Code(kDefaultButtonFunctions[static_cast<std::size_t>(button)]);
    // The zero left by memset would be the position of the first macro, so -1 marks no macro.
    entry.macro_index = -1;
}

} // namespace

void CopyMacroSteps(const MacroRecord& macro, ButtonEntry& entry)
{
    entry.macro_name.set(macro.name.text());
    const int count = std::clamp<int>(macro.event_count, 0, kMaxMacroEvents);
    entry.macro_event_count = static_cast<std::uint16_t>(count);
    std::memcpy(entry.macro_events, macro.events, sizeof entry.macro_events);
}

MacroSyncResult SyncMacroButtons(ProfileList& profiles, int current_index, const MacroList& macros)
{
    MacroSyncResult result;
    for (std::size_t p = 0; p < profiles.size(); ++p) {
        for (int button = 0; button < kMacroLinkedButtons; ++button) {
            ButtonEntry& entry = profiles[p]->buttons[button];
            if (!TakesPart(entry))
                continue;
            if (const MacroRecord* macro = FindMacro(macros, entry.macro_name))
                CopyMacroSteps(*macro, entry);
            else
                ResetToDefault(entry, button);
            bool& touched = static_cast<int>(p) == current_index ? result.current_profile_touched
                                                                 : result.other_profile_touched;
            // Set for a reset entry as well as for a copied one.
            touched = true;
        }
    }
    return result;
}

} // namespace velmorant
