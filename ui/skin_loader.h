#pragma once

#include <QStringView>
#include <Qt>

class QWidget;

namespace velmorant::ui {

class ResourceManager;

// Builds the widgets of skin files (Qt Designer UI files) of the skin folder, with our own widget
// classes where a file names them. One serves every window and list row of the program.
class SkinLoader final {
public:
    explicit SkinLoader(const ResourceManager& resources) : resources_(resources) {}

    // The top widget takes parent and flags as it is made, before its children exist, so that
    // the tree is never moved (and polished again) afterwards. Nothing, and one warning, for a
    // missing or malformed file.
    QWidget* Load(QStringView file_name, QWidget* parent, Qt::WindowFlags flags) const;

private:
    const ResourceManager& resources_;
};

// Builds a skin file with the resource manager's loader.
QWidget* LoadSkinFile(const ResourceManager& resources, QStringView file_name, QWidget* parent,
                      Qt::WindowFlags flags = {});

} // namespace velmorant::ui
