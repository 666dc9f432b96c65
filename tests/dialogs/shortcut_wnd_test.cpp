#include "dialogs/shortcut_wnd.h"

#include "platform/xkb_keyboard_layout.h"
#include "tests/dialogs/run_as_user.h"
#include "tests/support/fake_hook.h"
#include "tests/support/skin_resources.h"
#include "ui/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmorant {
namespace {

using testing::FakeHook;

// The dialog over the real skin, run modally over an owner as the page runs it, with a hook
// library that the test plays; `during` acts as the user while it is open.
class ShortcutWndTest : public testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        owner.Create(resources, nullptr, QString());
        FakeHook::InstallInto(hooks);
        dialog.hook_table = &hooks;
        dialog.layout = us.get();
        ASSERT_NE(us, nullptr);
    }

    int Run(const std::function<void()>& during)
    {
        return testing::RunAsUser(dialog, owner, during, QStringLiteral("ShortcutWnd"));
    }

    QWidget& Widget(const char* name)
    {
        return dialog.FindControl(QString::fromLatin1(name))->widget();
    }
    QString KeyShown() { return static_cast<QLineEdit&>(Widget("edit_key")).text(); }
    // A key down and up as the hook library posts them, then what the window made of them.
    void Press(std::uintptr_t virtual_key)
    {
        FakeHook::Post(virtual_key, 0);
        FakeHook::Post(virtual_key, 1);
        QCoreApplication::processEvents();
    }

    testing::OwnerWindow owner;
    HookTable hooks;
    std::unique_ptr<KeyboardLayout> us = XkbKeyboardLayout::FromNames({.layout = "us"});
    CShortcutWnd dialog;
};

TEST_F(ShortcutWndTest, TheKeyPressedWhileTheKeyBoxHasTheFocusIsTaken)
{
    const int result = Run([this] {
        EXPECT_EQ(FakeHook::installs, 0);
        Widget("edit_key").setFocus();
        EXPECT_NE(FakeHook::window, nullptr);
        EXPECT_EQ(FakeHook::enabled, 1);
        Press(0x74); // F5
        EXPECT_EQ(KeyShown(), resources.GetText(u"key_F5"));
        // Focus leaves the box. Without the skin's style only the tick and the text take a click.
        QWidget& alt = Widget("check_flag_3");
        QTest::mouseClick(&alt, Qt::LeftButton, {}, QPoint(alt.height() / 2, alt.height() / 2));
        EXPECT_EQ(FakeHook::window, nullptr);
        EXPECT_EQ(FakeHook::enabled, 0);
        QTest::mouseClick(&Widget("btn_ok"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.key, 0x3E);
    EXPECT_TRUE(dialog.modifier_alt);
    EXPECT_FALSE(dialog.modifier_ctrl || dialog.modifier_shift || dialog.modifier_win);
}

// Usages name key positions: the key where a US keyboard has A is usage 4 on every layout, and
// is shown with the character it carries on the user's.
TEST_F(ShortcutWndTest, OnAFrenchLayoutTheKeyAtThePositionOfAShowsItsFrenchName)
{
    const std::unique_ptr<KeyboardLayout> french = XkbKeyboardLayout::FromNames({.layout = "fr"});
    ASSERT_NE(french, nullptr);
    dialog.layout = french.get();
    const int result = Run([this] {
        Widget("edit_key").setFocus();
        Press(0x51); // the French layout's virtual key of that key: Q
        EXPECT_EQ(KeyShown(), QStringLiteral("Q"));
        QTest::mouseClick(&Widget("btn_ok"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.key, 0x04);
}

TEST_F(ShortcutWndTest, StartsFromTheButtonsShortcutAndCancelReturnsZero)
{
    dialog.modifier_ctrl = true;
    dialog.modifier_win = true;
    dialog.key = 0x3D; // F4
    const int result = Run([this] {
        EXPECT_TRUE(static_cast<QCheckBox&>(Widget("check_flag_1")).isChecked());
        EXPECT_FALSE(static_cast<QCheckBox&>(Widget("check_flag_2")).isChecked());
        EXPECT_TRUE(static_cast<QCheckBox&>(Widget("check_flag_4")).isChecked());
        EXPECT_EQ(KeyShown(), resources.GetText(u"key_F4"));
        QTest::mouseClick(&Widget("btn_cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 0);
}

// A key without a HID usage clears the key; a mouse button is no key and changes nothing.
TEST_F(ShortcutWndTest, AKeyWithoutAUsageClearsTheKeyAndMouseButtonsAreIgnored)
{
    dialog.key = 0x04;
    Run([this] {
        Widget("edit_key").setFocus();
        Press(0x02); // the right mouse button's virtual key: no row
        EXPECT_EQ(dialog.key, 0);
        EXPECT_EQ(KeyShown(), QString());
        Press(0x41);
        FakeHook::Post(0x0201, 0); // a click of the hook's own form
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.key, 0x04);
    });
}

TEST_F(ShortcutWndTest, WithoutTheHookLibraryOnlyTheModifiersWork)
{
    CShortcutWnd unhooked;
    unhooked.layout = us.get();
    const int result = testing::RunAsUser(unhooked, owner, [&] {
        unhooked.FindControl(u"edit_key")->SetFocus();
        QTest::mouseClick(&unhooked.FindControl(u"check_flag_2")->widget(), Qt::LeftButton);
        QTest::mouseClick(&unhooked.FindControl(u"btn_ok")->widget(), Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(unhooked.modifier_shift);
    EXPECT_EQ(unhooked.key, 0);
    EXPECT_EQ(FakeHook::installs, 0);
}

} // namespace
} // namespace velmorant
