#pragma once

#include <QRect>
#include <QString>
#include <QStringView>

#include <optional>

namespace velmorant::ui {

// A background image as skins and callers describe it: "res='skins/x.png' dest='l,t,r,b'".
// `file` is relative to the skin folder; `destination` is where it is drawn, in the control's
// own coordinates, from left,top to right,bottom. Without dest the image fills the control.
struct BackgroundImage {
    QString file;
    std::optional<QRect> destination;
};

// Reads a description. Attributes other than res and dest are ignored; a description without
// res, with an unclosed quote or with a dest that is not four integers gives nothing.
std::optional<BackgroundImage> ParseBackgroundImage(QStringView description);

} // namespace velmorant::ui
