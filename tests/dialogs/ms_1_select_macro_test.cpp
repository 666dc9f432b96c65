/*
 * Runs the macro selection dialog modally over an owner and checks that it starts from its members
 * and writes the user's choice back to them. selected_macro is a row in the macro list, and
 * repeat_mode counts from 0, so mode 1 is the control repeat_2. OK returns 1, while Cancel and the
 * exit button return 0. The user's actions are queued through RunAsUser, which then enters the
 * modal loop.
 */
#include "dialogs/ms_1_select_macro.h"

#include "tests/dialogs/run_as_user.h"
#include "tests/support/skin_resources.h"
#include "ui/control.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace velmorant {
namespace {

// The dialog over the real skin, run modally over an owner as the page runs it; `during` acts
// as the user while it is open.
class SelectMacroTest : public testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        owner.Create(resources, nullptr, QString());
        for (const char16_t* name : {u"Fire", u"Combo", u"Reload"}) {
            macros.push_back(std::make_unique<MacroRecord>());
            macros.back()->name.set(name);
        }
    }

    int Run(const std::function<void()>& during)
    {
        return testing::RunAsUser(dialog, owner, during, QStringLiteral("MS_1_SelectMacro"));
    }

    ui::Control& Find(const char* name) { return *dialog.FindControl(QString::fromLatin1(name)); }
    void Click(const char* name) { QTest::mouseClick(&Find(name).widget(), Qt::LeftButton); }

    testing::OwnerWindow owner;
    MacroList macros;
    // Built while macros is still empty, yet it later shows the three records that SetUp adds: it
    // refers to the list and does not copy it. The list therefore has to be declared before the
    // dialog and outlive it.
    CMS_1_SelectMacro dialog{macros};
};

TEST_F(SelectMacroTest, ShowsTheButtonsMacroAndModeAndReturnsTheChoice)
{
    dialog.selected_macro = 1;
    dialog.repeat_mode = 1;
    dialog.repeat_count = 9;
    const int result = Run([this] {
        EXPECT_EQ(Find("list_macro").ItemCount(), 3);
        EXPECT_EQ(Find("list_macro").ItemText(2), QStringLiteral("Reload"));
        EXPECT_EQ(Find("list_macro").SelectedIndex(), 1);
        EXPECT_TRUE(Find("repeat_2").IsChecked());
        // The count applies to mode 0 only in this test's view: in mode 1 its row is hidden,
        // though the edit still holds the 9.
        EXPECT_FALSE(Find("hor_loop_time").IsVisible());
        EXPECT_EQ(Find("edit_loop_time").Text(), QStringLiteral("9"));

        auto& list = static_cast<QListWidget&>(Find("list_macro").widget());
        // Item rectangles are in viewport coordinates, and the viewport is the widget that
        // receives the list's mouse events.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(2)).center());
        Click("repeat_1");
        EXPECT_TRUE(Find("hor_loop_time").IsVisible());
        Click("btn_ok");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.selected_macro, 2);
    EXPECT_EQ(dialog.repeat_mode, 0);
    EXPECT_EQ(dialog.repeat_count, 9);
}

TEST_F(SelectMacroTest, TheCountKeepsDigitsAndIsForcedIntoRangeWhenLeft)
{
    struct Case {
        const char* typed;
        const char* shown_while_typing;
        int count;
        const char* shown_after;
    };
    // Letters are dropped as they are typed, but the range 1 to 255 is applied only on leaving the
    // edit: "300" stays visible until then and becomes 255, while "0" and an empty text become 1.
    const Case cases[] = {
        {"abc12", "12", 12, "12"},
        {"0", "0", 1, "1"},
        {"300", "300", 255, "255"},
        {"", "", 1, "1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        // A new dialog for each case, so that no count carries over from the one before.
        CMS_1_SelectMacro one{macros};
        ui::Control* edit = nullptr;
        testing::RunAsUser(one, owner, [&] {
            edit = one.FindControl(u"edit_loop_time");
            edit->SetText(QString());
            edit->SetFocus();
            QTest::keyClicks(&edit->widget(), QString::fromLatin1(test.typed));
            EXPECT_EQ(edit->Text(), QString::fromLatin1(test.shown_while_typing));
            // Moving the focus to another control is what makes the edit apply its range.
            one.FindControl(u"list_macro")->SetFocus();
            EXPECT_EQ(edit->Text(), QString::fromLatin1(test.shown_after));
        });
        // No button was clicked, so RunAsUser closed the dialog with -1: the count is stored when
        // the edit is left, not by OK.
        EXPECT_EQ(one.repeat_count, test.count);
    }
}

// Focusing the list makes its first row current without selecting it: clicking that row then
// changes no current row, yet it is the one the user chose.
TEST_F(SelectMacroTest, TheFirstRowClickedAfterTheListTookTheFocusIsTheChoice)
{
    const int result = Run([this] {
        auto& list = static_cast<QListWidget&>(Find("list_macro").widget());
        list.setFocus();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(0)).center());
        Click("btn_ok");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.selected_macro, 0);
}

TEST_F(SelectMacroTest, CancelAndTheExitButtonReturnZero)
{
    for (const char* button : {"btn_cancel", "btn_exit"}) {
        SCOPED_TRACE(button);
        CMS_1_SelectMacro one{macros};
        const auto click = [&one](const QString& name) {
            QTest::mouseClick(&one.FindControl(name)->widget(), Qt::LeftButton);
        };
        const int result = testing::RunAsUser(one, owner, [&] {
            // Changes the mode first, so that the dialog is left with an unsaved choice.
            click(QStringLiteral("repeat_3"));
            click(QString::fromLatin1(button));
        });
        EXPECT_EQ(result, 0);
    }
}

TEST_F(SelectMacroTest, AnEmptyListOffersNothingToChoose)
{
    const MacroList none;
    CMS_1_SelectMacro empty{none};
    const int result = testing::RunAsUser(empty, owner, [&] {
        EXPECT_EQ(empty.FindControl(u"list_macro")->ItemCount(), 0);
        QTest::mouseClick(&empty.FindControl(u"btn_ok")->widget(), Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
    // OK still returns 1 with nothing chosen, so a caller has to check for -1 before using the
    // index.
    EXPECT_EQ(empty.selected_macro, -1);
}

} // namespace
} // namespace velmorant
