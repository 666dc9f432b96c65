#pragma once

#include <QtGlobal>

class QFont;
class QPalette;
class QWidget;

namespace velmorant::ui {

// The skin's colours and text as a palette and a font, which every widget of a window inherits
// at no cost; the skin's style (ui/skin_style.h) draws what these cannot say (shapes, art, roles).
QPalette SkinPalette();
// The skin's few text sizes. Each size and weight in use is a font engine that Qt sets up and
// fills with glyphs of its own before the first paint, so the roles share these.
enum class TextSize {
    kBody, // the skin's own, that of every widget without a size of its own
    kSmall, // the DPI values under the stage buttons
    kHeading, // the brand and the titles of dialogs
    kDisplay, // the DPI pop-up
};

// The skin's text in its one family: the first of the skin's choices that the system has, else
// the system's own, found once. Its size is TextSize::kBody.
QFont SkinFont();
// The skin's font at one of its sizes, bold or not, with a letter spacing.
QFont SkinFont(TextSize size, bool bold, qreal letter_spacing);

// Gives a window (or popup) the skin's palette and font; made before its children, it passes
// them on as they are made.
void ApplySkinLook(QWidget& window);

} // namespace velmorant::ui
