#pragma once

#include <QStringView>

class QWidget;

namespace velmorant::ui {

// Makes a widget of one of Qt's classes that skin files name ("QPushButton"), or nothing for a
// class that no skin uses.
QWidget* MakeQtWidget(QStringView class_name, QWidget* parent);

} // namespace velmorant::ui
