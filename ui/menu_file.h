#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace velmorant::ui {

// One entry of a menu file (see ui/README.md for the format): an item that is chosen by its
// name, a separator, or an item that opens the sub-items it holds.
struct MenuItem {
    bool separator = false;
    QString name; // what the owner receives when the item is chosen
    QString text_key; // language key of the caption
    bool visible = true;
    std::vector<MenuItem> children;
};

struct MenuFile {
    std::vector<MenuItem> items;
    QString error; // empty when the file was read; items are then complete
};

MenuFile ParseMenuFile(const QByteArray& content);

} // namespace velmorant::ui
