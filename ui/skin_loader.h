#pragma once

#include <QStringView>

class QWidget;

namespace velmorant::ui {

class ResourceManager;

// Builds the widgets of a skin file (a Qt Designer UI file) of the skin folder, with our own
// widget classes where the file names them. Nothing (and one warning) for a missing or broken
// file.
QWidget* LoadSkinFile(const ResourceManager& resources, QStringView file_name, QWidget* parent);

} // namespace velmorant::ui
