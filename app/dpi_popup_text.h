#pragma once

#include <QString>

#include <cstdint>

namespace velmorant {

// The DPI indicator's text for a DPI pop-up: "DPI :" and the DPI in decimal. Kind 0 carries a DPI
// step value (50 per step up to 200, then 100 per step above 100), kinds 1 and 2 hundreds of DPI;
// any other kind shows no number.
QString DpiPopupText(std::uintptr_t kind, std::intptr_t value);

} // namespace velmorant
