#pragma once

class QFont;
class QPalette;
class QWidget;

namespace velmorant::ui {

// The skin's colours and text as a palette and a font, which every widget of a window inherits
// at no cost; the skin's style (ui/skin_style.h) draws what these cannot say (shapes, art, roles).
QPalette SkinPalette();
QFont SkinFont();

// Gives a window (or popup) the skin's palette and font; made before its children, it passes
// them on as they are made.
void ApplySkinLook(QWidget& window);

} // namespace velmorant::ui
