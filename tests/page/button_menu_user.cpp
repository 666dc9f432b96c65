/*
 * Plays a user of the main window: it clicks a control, picks a menu item and answers the dialog
 * that follows. A polling timer finds the dialog by name and runs the answer, while the caller
 * keeps the event loop turning until that has happened or the rounds run out.
 */
#include "tests/page/button_menu_user.h"

#include "page/button_assignment_group.h"
#include "tests/support/skin_resources.h"
#include "ui/control.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace velmorant::testing {

namespace {

void RunUiThread()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

bool ButtonMenuUser::Choose(int hotspot, const char* item, const char* dialog, const Answer& answer)
{
    ui::Control* button = window_.FindControl(QStringLiteral("ms_1_btn_key_%1").arg(hotspot));
    EXPECT_NE(button, nullptr) << hotspot;
    if (button == nullptr)
        return false;
    QTest::mouseClick(&button->widget(), Qt::LeftButton);
    ui::PopupMenu* menu = window_.page().buttons().button_menu();
    EXPECT_NE(menu, nullptr) << "hotspot " << hotspot << " opened no menu";
    if (menu == nullptr)
        return false;
    // The watcher is armed before the choice, so that it is already polling should the dialog open
    // inside the call.
    if (dialog != nullptr)
        AnswerWhenShown(dialog, answer);
    const bool chosen = menu->Choose(QString::fromLatin1(item));
    EXPECT_TRUE(chosen) << item;
    return chosen && RunUntilAnswered(dialog);
}

bool ButtonMenuUser::ClickAndAnswer(const char* control, const char* dialog, const Answer& answer)
{
    AnswerWhenShown(dialog, answer);
    ui::Control* button = window_.FindControl(QString::fromLatin1(control));
    EXPECT_NE(button, nullptr) << control;
    if (button == nullptr)
        return false;
    QTest::mouseClick(&button->widget(), Qt::LeftButton);
    return RunUntilAnswered(dialog);
}

// The dialog opens once the chosen item's message has come round: looked for until it shows.
void ButtonMenuUser::AnswerWhenShown(const char* dialog, const Answer& answer)
{
    answered_ = false;
    // One timer serves every wait, so the previous wait's handler has to go or it would run as
    // well.
    watcher_.disconnect();
    QObject::connect(&watcher_, &QTimer::timeout, [this, dialog, answer] {
        QWidget* shown = ShownWindow(QString::fromLatin1(dialog));
        if (shown == nullptr)
            return;
        // Stopped before the answer, which may itself process events: another tick could answer
        // the same dialog twice.
        watcher_.stop();
        QApplication::setActiveWindow(shown);
        if (answer)
            answer(*shown);
        answered_ = true;
    });
    watcher_.start(5);
}

bool ButtonMenuUser::RunUntilAnswered(const char* dialog)
{
    // Gives up after 100 rounds of at least 5 ms each, so half a second or more; with no dialog
    // named the loop is skipped.
    for (int round = 0; round < 100 && dialog != nullptr && !answered_; ++round)
        RunUiThread();
    watcher_.stop();
    // One more round delivers the events that the choice or the answer left behind before the
    // caller checks results.
    RunUiThread();
    EXPECT_TRUE(dialog == nullptr || answered_) << dialog << " never showed";
    return dialog == nullptr || answered_;
}

void ButtonMenuUser::Click(QWidget& dialog, const char* name)
{
    auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(widget, nullptr) << name;
    QTest::mouseClick(widget, Qt::LeftButton);
}

void ButtonMenuUser::ClickRow(QWidget& dialog, const char* list, int row)
{
    auto* rows = dialog.findChild<QListWidget*>(QString::fromLatin1(list));
    ASSERT_NE(rows, nullptr) << list;
    ASSERT_LT(row, rows->count());
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(rows->item(row)).center());
}

} // namespace velmorant::testing
