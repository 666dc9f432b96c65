#pragma once

#include <QString>

namespace velmorant::ui {

// What the owner of a popup menu receives with MSG_MENU_CLICK: wparam points to this record,
// which lives for the duration of that HandleCustomMessage call only.
struct MenuCommand {
    QString name; // the chosen item's name
    QString text; // its caption as shown
    QString user_data; // what the owner gave when it opened the menu
};

} // namespace velmorant::ui
