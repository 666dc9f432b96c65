#pragma once

namespace velmorant {

// Lower case for the letters of the Basic Multilingual Plane that have a simple one-to-one case
// pair (Latin, Greek, Cyrillic, Armenian, full-width Latin); every other unit is itself.
// No locale is involved, so names compare the same on every machine.
char16_t FoldCase(char16_t unit);

} // namespace velmorant
