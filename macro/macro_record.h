#pragma once

#include "profile/little_endian.h"
#include "profile/macro_event.h"
#include "profile/utf16_text.h"

#include <cstddef>

namespace velmorant {

// One stored macro: a record of macro.data and the whole of a *.macro file.
struct MacroRecord {
    Utf16Text<24> name;
    LeInt32 reserved;
    LeInt32 event_count;
    MacroEvent events[kMaxMacroEvents];
};

inline constexpr std::size_t kMacroRecordSize = 240;

static_assert(sizeof(MacroRecord) == kMacroRecordSize && alignof(MacroRecord) == 1);
static_assert(offsetof(MacroRecord, reserved) == 48);
static_assert(offsetof(MacroRecord, event_count) == 52);
static_assert(offsetof(MacroRecord, events) == 56);

// The name the name rules keep unique within a macro list.
inline const Utf16Text<24>& LeadingName(const MacroRecord& macro)
{
    return macro.name;
}

} // namespace velmorant
