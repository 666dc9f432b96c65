/*
 * Forces a record's name and count into range: -3 becomes 0, 50 becomes 46.
 */
#include "macro/sanitize_macro.h"

#include <algorithm>
#include <cstdint>

namespace velmorant {

void SanitizeMacroRecord(MacroRecord& macro)
{
    macro.name.terminate();
    macro.event_count = std::clamp<std::int32_t>(macro.event_count, 0, kMaxMacroEvents);
}

} // namespace velmorant
