/*
 * Clicks button hotspots on the main window, chooses menu items and answers the dialogs they bring
 * up, then compares the session's current profile, the hotspot texts and the bytes of the reports
 * sent. Hotspots are numbered from 1 while profile buttons count from 0, so hotspot 3 is entry 2.
 * Reports go out through applies, so a test lets FinishApplies run before it reads them. The last
 * test needs no window: it checks the menu's position as plain arithmetic.
 */
#include "page/button_assignment_group.h"

#include "abi/messages.h"
#include "page/button_functions.h"
#include "profile/button_function.h"
#include "protocol/profile_session.h"
#include "tests/page/button_menu_user.h"
#include "tests/page/page_fixture.h"
#include "tests/support/fake_hook.h"
#include "ui/control.h"
#include "ui/menu_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace velmorant {
namespace {

using testing::ButtonMenuUser;
using testing::FakeHook;
using testing::PageTest;

constexpr auto Click = ButtonMenuUser::Click;
constexpr auto ClickRow = ButtonMenuUser::ClickRow;

constexpr std::uint8_t kLeft = Code(ButtonFunction::LeftClick);
constexpr std::uint8_t kShortcut = Code(ButtonFunction::Shortcut);
constexpr std::uint8_t kMacro = Code(ButtonFunction::Macro);

// The button assignment on the real main window: hotspots clicked, menu items chosen and the
// dialogs answered as a user would, checked in the profile and in the reports that go out.
class ButtonAssignmentTest : public PageTest {
protected:
    // The base class goes first, since the rest uses its window and page. The macro presses and
    // releases key 0x04, which later shows up as two units in a macro report.
    void SetUp() override
    {
        PageTest::SetUp();
        FakeHook::InstallInto(window->hook_library().table());
        user = std::make_unique<ButtonMenuUser>(*window);
        auto macro = std::make_unique<MacroRecord>();
        macro->name.set(u"Combo");
        macro->event_count = 2;
        macro->events[0] = {0x04, kMacroPressed, 100};
        macro->events[1] = {0x04, kMacroReleased, 0};
        page().macros().push_back(std::move(macro));
    }
    void TearDown() override
    {
        // The user holds a reference to the window, so it goes before the base class tears down.
        user.reset();
        PageTest::TearDown();
    }

    ButtonAssignmentGroup& buttons() { return page().buttons(); }
    ui::Control& Hotspot(int number)
    {
        return *window->FindControl(QStringLiteral("ms_1_btn_key_%1").arg(number));
    }
    ButtonEntry Entry(int button) { return page().session().CurrentProfile().buttons[button]; }
    void SetFunction(int button, ButtonFunction function)
    {
        // Writes straight to the session, past the menu and its left click rule, so a test can set
        // up a profile that the menu would refuse.
        page().session().Edit(
            [&](ProfileData& profile) { profile.buttons[button].function_code = Code(function); });
    }

    void Choose(int number, const char* item, const char* dialog = nullptr,
                const ButtonMenuUser::Answer& answer = {})
    {
        user->Choose(number, item, dialog, answer);
    }

    // The three bytes of button `button` in the last button report sent.
    std::vector<std::uint8_t> SentTriple(int button)
    {
        // The search runs from the newest report back, so an older one cannot answer for a later
        // one. Triples start at byte 3: button 1 takes bytes 6 to 8. With no such report the
        // result is empty and the caller's comparison fails.
        const std::lock_guard lock(reports_mutex);
        for (auto report = reports.rbegin(); report != reports.rend(); ++report) {
            if ((*report)[0] == 0x08)
                return {report->begin() + 3 + 3 * button, report->begin() + 6 + 3 * button};
        }
        return {};
    }

    std::unique_ptr<ButtonMenuUser> user;
};

TEST_F(ButtonAssignmentTest, HotspotsNameTheirFunctionsAndComposeShortcutsAndMacros)
{
    // The entries are edited behind the page, so ShowProfile has to run before the hotspot texts
    // are read.
    page().session().Edit([](ProfileData& profile) {
        ButtonEntry& shortcut = profile.buttons[2];
        shortcut.function_code = Code(ButtonFunction::Shortcut);
        shortcut.shortcut_modifiers = kModifierCtrl | kModifierShift;
        shortcut.shortcut_key = 0x04;
        ButtonEntry& macro = profile.buttons[4];
        macro.function_code = Code(ButtonFunction::Macro);
        macro.macro_name.set(u"Combo");
        profile.buttons[13].function_code = Code(ButtonFunction::TaskView);
        profile.buttons[14].function_code = 115; // stored by no one: no label
    });
    page().ShowProfile();

    // In language mode Text() gives the key while the widget shows its translation, as the check
    // on the push button at the end confirms. Shortcuts and macros have no single key, so their
    // hotspots hold finished text.
    EXPECT_TRUE(Hotspot(1).IsLanguageTextMode());
    EXPECT_EQ(Hotspot(1).Text(), QStringLiteral("left_click_text"));
    EXPECT_EQ(Hotspot(4).Text(), QStringLiteral("dpi_cycle_text"));
    EXPECT_FALSE(Hotspot(3).IsLanguageTextMode());
    EXPECT_EQ(Hotspot(3).Text(), QStringLiteral("Ctrl+Shift+A"));
    EXPECT_FALSE(Hotspot(5).IsLanguageTextMode());
    EXPECT_EQ(Hotspot(5).Text(), resources.GetText(u"assign_macro_text") + QStringLiteral("Combo"));
    EXPECT_EQ(Hotspot(14).Text(), QStringLiteral("task_view_text"));
    EXPECT_EQ(Hotspot(15).Text(), QString());
    EXPECT_EQ(Hotspot(17).Text(), QStringLiteral("scroll_up_text"));
    const auto* label = static_cast<QPushButton*>(&Hotspot(1).widget());
    EXPECT_EQ(label->text(), resources.GetText(u"left_click_text"));
}

TEST_F(ButtonAssignmentTest, AChosenFunctionIsStoredShownAndSent)
{
    Choose(2, "ms_1_dpi_up");
    EXPECT_EQ(Entry(1).function_code, Code(ButtonFunction::DpiUp));
    EXPECT_EQ(Hotspot(2).Text(), QStringLiteral("dpi_up_text"));
    EXPECT_EQ(FinishApplies(), 1);
    EXPECT_EQ(SentTriple(1), (std::vector<std::uint8_t>{0x0E, 0x00, 0x00}));
}

TEST_F(ButtonAssignmentTest, TheLastLeftClickAmongTheFirstSixteenButtonsCannotGo)
{
    const auto refused = [this](QWidget& box) {
        EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("warning"))->text(),
                  resources.GetText(u"one_click_text"));
        Click(box, "btn_ok");
    };
    // Button 1 is the only left click among the first sixteen, so it keeps its function. Button 2
    // is not one, so its change goes through without a box.
    Choose(1, "ms_1_menu", "msg_wnd", refused);
    EXPECT_EQ(Entry(0).function_code, kLeft);
    Choose(2, "ms_1_forward");
    EXPECT_EQ(Entry(1).function_code, Code(ButtonFunction::Forward));

    // A left click on button 17 does not count: button 1 may only become a left click again.
    SetFunction(0, ButtonFunction::Disabled);
    SetFunction(16, ButtonFunction::LeftClick);
    // Now none of the first sixteen is a left click, and changing button 3 would not bring one
    // back, so that is refused too. The message box comes up in place of the macro dialog.
    Choose(3, "ms_1_select_macro", "msg_wnd", refused);
    Choose(1, "ms_1_mute", "msg_wnd", refused);
    EXPECT_EQ(Entry(0).function_code, Code(ButtonFunction::Disabled));
    Choose(1, "ms_1_click");
    EXPECT_EQ(Entry(0).function_code, kLeft);
}

TEST_F(ButtonAssignmentTest, AShortcutIsTakenFromTheKeyPressedInTheKeyBox)
{
    // The two flags are Ctrl and Shift. The key box needs the focus before the keys are posted,
    // because that installs the hook; processEvents then lets the box take up the posted messages
    // before its text is read.
    Choose(3, "ms_1_shortcut", "shortcut_wnd", [](QWidget& dialog) {
        Click(dialog, "check_flag_1");
        Click(dialog, "check_flag_2");
        auto* key_box = dialog.findChild<QWidget*>(QStringLiteral("edit_key"));
        key_box->setFocus();
        ASSERT_EQ(FakeHook::installs, 1);
        FakeHook::Post(0x41, 0); // A down and up, then a click on OK: not a key
        FakeHook::Post(0x41, 1);
        FakeHook::Post(WM_LBUTTONDOWN, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(static_cast<QLineEdit*>(key_box)->text(), QStringLiteral("A"));
        Click(dialog, "btn_ok");
    });
    const ButtonEntry entry = Entry(2);
    EXPECT_EQ(entry.function_code, kShortcut);
    EXPECT_EQ(entry.shortcut_modifiers, kModifierCtrl | kModifierShift);
    EXPECT_EQ(entry.shortcut_key, 0x04);
    EXPECT_EQ(Hotspot(3).Text(), QStringLiteral("Ctrl+Shift+A"));
    // The hook was there only while the key box had the focus, and is gone with the dialog.
    EXPECT_EQ(FakeHook::window, nullptr);
    EXPECT_EQ(FinishApplies(), 1);
    // Function, modifiers, key: 0x03 is Ctrl and Shift combined, and 0x04 is the key code as the
    // profile holds it.
    EXPECT_EQ(SentTriple(2), (std::vector<std::uint8_t>{0x11, 0x03, 0x04}));
}

TEST_F(ButtonAssignmentTest, AShortcutWithNothingToPressKeepsTheFunctionAndSendsNothing)
{
    page().session().Edit([](ProfileData& profile) {
        profile.buttons[1].shortcut_modifiers = kModifierShift; // left from an earlier shortcut
        profile.buttons[1].shortcut_key = 0x2C;
    });
    // The leftover Shift comes up ticked, but key 0x2C leaves the key box empty. Unticking Shift
    // therefore leaves nothing to press; OK then clears the leftovers from the entry without an
    // apply.
    Choose(2, "ms_1_shortcut", "shortcut_wnd", [](QWidget& dialog) {
        auto* shift = dialog.findChild<QCheckBox*>(QStringLiteral("check_flag_2"));
        EXPECT_TRUE(shift->isChecked());
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit_key"))->text(), QString());
        Click(dialog, "check_flag_2");
        Click(dialog, "btn_ok");
    });
    const ButtonEntry entry = Entry(1);
    EXPECT_EQ(entry.function_code, Code(ButtonFunction::RightClick));
    EXPECT_EQ(entry.shortcut_modifiers, 0);
    EXPECT_EQ(entry.shortcut_key, 0);
    EXPECT_EQ(FinishApplies(), 0);
}

TEST_F(ButtonAssignmentTest, CancelKeepsTheShortcutAButtonHad)
{
    page().session().Edit([](ProfileData& profile) {
        profile.buttons[5].function_code = kShortcut;
        profile.buttons[5].shortcut_modifiers = kModifierAlt;
        profile.buttons[5].shortcut_key = 0x3D;
    });
    Choose(6, "ms_1_shortcut", "shortcut_wnd", [](QWidget& dialog) {
        // Stored key 0x3D reads as F4. Ticking Ctrl gives Cancel a change to throw away, and the
        // entry must still hold Alt alone.
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit_key"))->text(),
                  QStringLiteral("F4"));
        Click(dialog, "check_flag_1");
        Click(dialog, "btn_cancel");
    });
    const ButtonEntry entry = Entry(5);
    EXPECT_EQ(entry.function_code, kShortcut);
    EXPECT_EQ(entry.shortcut_modifiers, kModifierAlt);
    EXPECT_EQ(entry.shortcut_key, 0x3D);
}

TEST_F(ButtonAssignmentTest, AChosenMacroIsCopiedIntoTheButtonAndSentWithItsSteps)
{
    // Row 0 is the fixture's Combo. The repeat choices are numbered from 1 in the dialog but
    // stored from 0, so repeat_3 becomes mode 2.
    Choose(5, "ms_1_select_macro", "select_macro_wnd", [](QWidget& dialog) {
        ClickRow(dialog, "list_macro", 0);
        Click(dialog, "repeat_3");
        Click(dialog, "btn_ok");
    });
    const ButtonEntry entry = Entry(4);
    EXPECT_EQ(entry.function_code, kMacro);
    EXPECT_EQ(entry.macro_name.text(), u"Combo");
    EXPECT_EQ(entry.macro_index, 0);
    EXPECT_EQ(entry.macro_repeat_mode, 2);
    EXPECT_EQ(entry.macro_repeat_count, 1);
    EXPECT_EQ(entry.macro_event_count, 2);
    EXPECT_EQ(Hotspot(5).Text(), resources.GetText(u"assign_macro_text") + QStringLiteral("Combo"));
    EXPECT_EQ(FinishApplies(), 1);
    // The triple's last byte is the button's number from 1: entry 4 gives 5. The macro's own
    // report, id 0x09, carries the same 5 in byte 2, by which the search below finds it.
    EXPECT_EQ(SentTriple(4), (std::vector<std::uint8_t>{0x12, 0x00, 0x05}));
    // SentTriple takes this mutex itself, so it must have returned before the lock is taken here.
    const std::lock_guard lock(reports_mutex);
    const auto macro_report = std::find_if(reports.begin(), reports.end(), [](const auto& report) {
        return report[0] == 0x09 && report[2] == 5;
    });
    ASSERT_NE(macro_report, reports.end());
    EXPECT_EQ((*macro_report)[3], 2); // repeat mode
    EXPECT_EQ((*macro_report)[28], 2); // two units: 0x0B 0x04, 0x81 0x04
    // Units take two bytes each after the count in byte 28, so the press starts at 29 and the
    // release at 31.
    EXPECT_EQ((*macro_report)[29], 0x0B);
    EXPECT_EQ((*macro_report)[31], 0x81);
}

TEST_F(ButtonAssignmentTest, NoMacroChosenOrCancelChangesNothing)
{
    // OK with no row selected must act like Cancel. Both rounds can share one page because the
    // first leaves entry 4 as it was.
    for (const char* button : {"btn_ok", "btn_cancel"}) {
        SCOPED_TRACE(button);
        Choose(5, "ms_1_select_macro", "select_macro_wnd",
               [button](QWidget& dialog) { Click(dialog, button); });
        EXPECT_EQ(Entry(4).function_code, Code(ButtonFunction::Code57));
    }
    EXPECT_EQ(FinishApplies(), 0);
}

TEST_F(ButtonAssignmentTest, DeletingAMacroInTheEditorResetsItsButtonsInEveryProfile)
{
    Choose(3, "ms_1_select_macro", "select_macro_wnd", [](QWidget& dialog) {
        ClickRow(dialog, "list_macro", 0);
        Click(dialog, "btn_ok");
    });
    // A second profile with the same macro is added, so the reset has to reach a profile that is
    // not the current one.
    const ProfileData with_macro = page().session().CurrentProfile();
    page().session().EditList([&](ProfileList& profiles, std::int32_t&) {
        profiles.push_back(std::make_unique<ProfileData>(with_macro));
    });
    ASSERT_EQ(Entry(2).function_code, kMacro);

    user->ClickAndAnswer("ms_1_btn_macro", "macro_wnd", [this](QWidget& editor) {
        // The list is emptied while the editor is open; the buttons that used the macro must be
        // reset once the editor has closed.
        page().macros().clear();
        Click(editor, "btn_exit");
    });

    // EditList serves here just to reach every profile; nothing is changed.
    page().session().EditList([](ProfileList& profiles, std::int32_t&) {
        for (const auto& profile : profiles) {
            EXPECT_EQ(profile->buttons[2].function_code, Code(ButtonFunction::WheelClick));
            EXPECT_EQ(profile->buttons[2].macro_index, -1);
            EXPECT_TRUE(profile->buttons[2].macro_name.empty());
        }
    });
    EXPECT_EQ(Hotspot(3).Text(), QStringLiteral("wheel_click_text"));
    EXPECT_EQ(FinishApplies(), 2);
    EXPECT_EQ(SentTriple(2), (std::vector<std::uint8_t>{0x04, 0x00, 0x00}));
}

TEST_F(ButtonAssignmentTest, OnlyTheFirstTwelveHotspotsOpenTheMenu)
{
    // These hotspots come first, because a menu opened by hotspot 12 could leave button_menu()
    // non-null for them.
    for (int number = 13; number <= 18; ++number) {
        QTest::mouseClick(&Hotspot(number).widget(), Qt::LeftButton);
        EXPECT_EQ(buttons().button_menu(), nullptr) << number;
    }
    QTest::mouseClick(&Hotspot(12).widget(), Qt::LeftButton);
    ASSERT_NE(buttons().button_menu(), nullptr);
    EXPECT_TRUE(buttons().button_menu()->IsOpen());
}

// Ten items need 224 pixels. From 855 the menu ends at 1079 and stays; from 856 it would end at
// 1080, the screen's height, so it moves up to 856 - 220 + 21 = 657. The shift counts the items'
// 220 pixels without the frame.
TEST(ButtonMenuPosition, OpensBelowTheAnchorUnlessItWouldReachTheScreensBottom)
{
    struct Case {
        int anchor_y;
        int items;
        int expected_y;
    };
    // 10 items: 220 pixels and 4 of frame.
    const Case cases[] = {
        {100, 10, 100},
        {1080 - 225, 10, 1080 - 225},
        {1080 - 224, 10, 1080 - 224 - 220 + 21},
        {1000, 10, 1000 - 220 + 21},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ButtonMenuPosition(QPoint(40, test.anchor_y), test.items, 1080),
                  QPoint(40, test.expected_y))
            << test.anchor_y;
}

} // namespace
} // namespace velmorant
