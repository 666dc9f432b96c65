#pragma once

#include <QtGlobal>

class QFont;
class QPalette;
class QWidget;

namespace velmorant::ui {

// The skin's colours and text as a palette and a font, which every widget of a window inherits
// at no cost; the skin's style (ui/skin_style.h) draws what these cannot say (shapes, art, roles).
QPalette SkinPalette();
// The skin's text in its one family: the first of the skin's choices that the system has, else
// the system's own, found once.
QFont SkinFont();
// The skin's font at another pixel size (0 keeps its own), weight and letter spacing.
QFont SkinFont(int pixel_size, bool bold, qreal letter_spacing);

// Gives a window (or popup) the skin's palette and font; made before its children, it passes
// them on as they are made.
void ApplySkinLook(QWidget& window);

} // namespace velmorant::ui
