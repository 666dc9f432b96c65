#pragma once

#include "tests/support/skin_resources.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velmorant::testing {

// Acts on the window whose skin's top widget has this name once it shows, from inside the modal
// loop that shows it. When acting opens a further dialog, have that one answered first.
inline void WhenShown(const QString& root_name, std::function<void(QWidget&)> act, int tries = 2000)
{
    QTimer::singleShot(1, [root_name, act = std::move(act), tries]() mutable {
        if (QWidget* window = ShownWindow(root_name)) {
            act(*window);
            return;
        }
        if (tries > 0)
            WhenShown(root_name, std::move(act), tries - 1);
        else
            ADD_FAILURE() << root_name.toStdString() << " was never shown";
    });
}

inline void ClickButton(QWidget& window, const char* name)
{
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Answers the next message box with OK or Cancel and keeps the message it showed.
inline void AnswerMessageBox(std::vector<QString>& shown, const char* button = "btn_ok")
{
    WhenShown(QStringLiteral("msg_wnd"), [&shown, button](QWidget& box) {
        shown.push_back(box.findChild<QLabel*>(QStringLiteral("warning"))->text());
        ClickButton(box, button);
    });
}

// Types the name into the next profile name dialog and presses its button.
inline void AnswerProfileName(const QString& name, const char* button = "btn_ok")
{
    WhenShown(QStringLiteral("profile_name_wnd"), [name, button](QWidget& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edit_name"))->setText(name);
        ClickButton(dialog, button);
    });
}

} // namespace velmorant::testing
