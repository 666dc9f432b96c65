#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace velmorant::test {

// One widget of a Qt Designer UI file, as far as the skin checks need it.
struct SkinWidget {
    QString class_name;
    QString name;
    int parent = -1; // index of the enclosing widget, -1 for the root
    std::map<QString, QStringList>
        dynamic_properties; // stdset="0" properties, a string as one entry
    std::map<QString, QString> properties; // Qt's own properties with a plain value
};

struct SkinFile {
    std::vector<SkinWidget> widgets;
    QStringList layout_names; // layouts and spacers, which share the widgets' name space
    QStringList images; // pixmaps, icons and url(...) of style sheets, as written
    QString error; // empty when the file was read
};

// Reads a UI file. Only the structure is read; nothing is built.
SkinFile ParseSkinFile(const QByteArray& content);

// The url(...) references of a style sheet, in order.
QStringList StyleSheetUrls(const QString& style_sheet);

// Item names and caption keys of a menu file, items inside sub-menus included.
struct MenuEntries {
    QStringList names;
    QStringList text_keys;
    QString error;
};
MenuEntries ParseMenuEntries(const QByteArray& content);

} // namespace velmorant::test
