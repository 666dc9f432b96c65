/*
 * Makes Qt widgets from class names by searching a fixed table that pairs each name with a
 * function creating that class. A name outside the table gives null, which callers must expect.
 */
#include "ui/skin_widget_classes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLatin1StringView>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QWidget>

namespace velmorant::ui {

namespace {

using namespace Qt::StringLiterals;

struct WidgetClass {
    QLatin1StringView name;
    QWidget* (*make)(QWidget* parent);
};

// A constructor's address cannot be taken, so each class gets this small function for the table to
// point to. The parent owns the new widget; with a null parent the caller does.
template <typename Kind>
QWidget* Make(QWidget* parent)
{
    return new Kind(parent);
}

// To support another class, add its header and a row here; it needs a constructor callable with
// just a parent.
constexpr WidgetClass kClasses[] = {
    {"QWidget"_L1, &Make<QWidget>},
    {"QFrame"_L1, &Make<QFrame>},
    {"QLabel"_L1, &Make<QLabel>},
    {"QPushButton"_L1, &Make<QPushButton>},
    {"QCheckBox"_L1, &Make<QCheckBox>},
    {"QRadioButton"_L1, &Make<QRadioButton>},
    {"QLineEdit"_L1, &Make<QLineEdit>},
    {"QComboBox"_L1, &Make<QComboBox>},
    {"QListWidget"_L1, &Make<QListWidget>},
    {"QSlider"_L1, &Make<QSlider>},
    {"QSpinBox"_L1, &Make<QSpinBox>},
    {"QProgressBar"_L1, &Make<QProgressBar>},
    {"QStackedWidget"_L1, &Make<QStackedWidget>},
    {"QScrollArea"_L1, &Make<QScrollArea>},
    {"QDialog"_L1, &Make<QDialog>},
};

} // namespace

QWidget* MakeQtWidget(QStringView class_name, QWidget* parent)
{
    for (const WidgetClass& entry : kClasses) {
        if (class_name == entry.name)
            return entry.make(parent);
    }
    return nullptr;
}

} // namespace velmorant::ui
