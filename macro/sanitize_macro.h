#pragma once

#include "macro/macro_record.h"

namespace velmorant {

// Makes a record read from a file safe for the editor and the reports: the name ends in a NUL
// and event_count lies in 0..46. A record in range keeps its bytes.
void SanitizeMacroRecord(MacroRecord& macro);

} // namespace velmorant
