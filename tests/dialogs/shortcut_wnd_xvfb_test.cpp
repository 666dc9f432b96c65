#include "dialogs/shortcut_wnd.h"

#include "platform/hook_library.h"
#include "platform/xkb_keyboard_layout.h"
#include "tests/dialogs/run_as_user.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/skin_resources.h"
#include "tests/support/xvfb_application.h"
#include "ui/control.h"

#include <QLineEdit>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace velmorant {
namespace {

using testing::CentreOf;
using testing::XdotoolWhileRunning;

// The dialog on a real X server with the real Hook.so: xdotool ticks the boxes, clicks the key
// box and presses the key as a user would.
class ShortcutWndXvfbTest : public testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        ASSERT_TRUE(library_.Load(testing::RuntimeFolder() / "Hook.so"));
        owner.Create(resources, nullptr, QString());
        // The dialog centres itself on its owner: all of it on the screen, for xdotool to reach.
        owner.SetWindowPos(QRect(240, 150, 800, 500));
        owner.ShowWindow();
        dialog.hook_table = &library_.table();
    }

    void TearDown() override
    {
        EXPECT_TRUE(testing::SetKeyboardLayout("us"));
        library_.Unload();
        ProgramSkinTest::TearDown();
    }

    // Ticks the boxes named, presses the key in the key box until it shows `shown`, then OK.
    int Answer(std::initializer_list<const char*> boxes, const std::string& key,
               const QString& shown)
    {
        layout_ = XkbKeyboardLayout::Active();
        EXPECT_NE(layout_, nullptr);
        dialog.layout = layout_.get();
        return testing::RunAsUser(dialog, owner, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.widget()));
            auto& key_box = static_cast<QLineEdit&>(Widget("edit_key"));
            std::string clicks;
            for (const char* box : boxes)
                clicks += ClickOn(Widget(box));
            ASSERT_TRUE(XdotoolWhileRunning(clicks + ClickOn(key_box)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return key_box.hasFocus(); }, 5000));
            ASSERT_TRUE(XdotoolWhileRunning("key " + key));
            EXPECT_TRUE(QTest::qWaitFor([&] { return key_box.text() == shown; }, 5000))
                << key_box.text().toStdString();
            ASSERT_TRUE(XdotoolWhileRunning(ClickOn(Widget("btn_ok"))));
        });
    }

    static std::string ClickOn(const QWidget& widget)
    {
        return " mousemove " + CentreOf(widget) + " click 1";
    }

    QWidget& Widget(const char* name)
    {
        return dialog.FindControl(QString::fromLatin1(name))->widget();
    }

    testing::OwnerWindow owner;
    CShortcutWnd dialog;

private:
    HookLibrary library_;
    std::unique_ptr<KeyboardLayout> layout_;
};

TEST_F(ShortcutWndXvfbTest, CtrlAndShiftTickedAndAPressedGiveModifiersThreeAndTheUsageOfA)
{
    ASSERT_TRUE(testing::SetKeyboardLayout("us"));
    EXPECT_EQ(Answer({"check_flag_1", "check_flag_2"}, "a", QStringLiteral("A")), 1);
    EXPECT_TRUE(dialog.modifier_ctrl);
    EXPECT_TRUE(dialog.modifier_shift);
    EXPECT_FALSE(dialog.modifier_alt || dialog.modifier_win);
    EXPECT_EQ(dialog.key, 0x04);
}

// On AZERTY the key where a US keyboard has A carries Q: the same usage, shown by its own name.
TEST_F(ShortcutWndXvfbTest, OnAFrenchLayoutTheKeyAtThePositionOfAShowsItsFrenchName)
{
    ASSERT_TRUE(testing::SetKeyboardLayout("fr"));
    EXPECT_EQ(Answer({}, "q", QStringLiteral("Q")), 1);
    EXPECT_EQ(dialog.key, 0x04);
}

} // namespace
} // namespace velmorant
