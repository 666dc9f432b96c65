/*
 * Drives the main window and the program's other skin windows without a real mouse and checks what
 * they show, how the keyboard moves through them and how the program ends. The fixture records
 * what the window shows before the work that waits for the first paint, and only then runs that
 * work. Tests then play the driver, the tray and the menus by sending the window messages, and
 * move its timers by advancing a manual clock. The tests of leaving the program run the real event
 * loop and read its exit code.
 */
#include "app/main_wnd.h"

#include "abi/messages.h"
#include "tests/support/answer_dialog.h"
#include "tests/support/skin_resources.h"
#include "tests/support/tab_walk.h"
#include "tests/support/temp_folder.h"
#include "ui/control.h"
#include "ui/manual_timer_source.h"
#include "ui/menu_command.h"

#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmorant {
namespace {

constexpr std::intptr_t kLeftButtonUp = 0x0202;
constexpr std::intptr_t kRightButtonUp = 0x0205;
constexpr int kSettingsPage = 0;
constexpr int kNoMousePage = 1;

// A menu that was closed but not yet deleted is still a top-level widget, so only visible ones
// count.
int ShownMenus()
{
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += qobject_cast<QMenu*>(widget) != nullptr && widget->isVisible();
    return shown;
}

// The main window over the program's skin, in a folder without driver or hook libraries, so no
// mouse is found; its timers run on a hand-driven clock.
class MainWindowTest : public testing::ProgramSkinTest {
public:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        // tray_available is read here, once per window: a test that changes it has to call
        // TearDown and SetUp again.
        window = std::make_unique<CMainWnd>(MainWndOptions{
            .exe_folder = folder.path(),
            .page = {.exe_folder = folder.path(),
                     .data_folder = folder.path() / "Data",
                     .ble_mouse_present = [] { return false; }},
            .watch_devices = false,
            .tray_available = tray_available ? &Available : &Unavailable,
        });
        window->SetTimerSource(timers);
        ASSERT_TRUE(window->Create(resources, nullptr, QString(), ui::kWindowFrameless));
        // What the first frame shows: nothing that waits for it has run yet.
        first_frame_page = window->FindControl(u"device_tab_switch")->SelectedIndex();
        first_frame_sleep_notice = window->FindControl(u"ms_1_sleep_label")->IsVisible();
        first_frame_detected = window->page().link().started();
        window->ShowWindow(true);
        window->RunAfterFirstPaint();
        // The device state of the start.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        ProgramSkinTest::TearDown();
    }

    // The message carries no value, so the connection state has to be in place before it is sent.
    void SetDeviceConnected(int connected)
    {
        window->page().link().state().any_connected = connected;
        window->SendMessage(MSG_DEVICE_STATE);
    }
    void Click(QStringView name)
    {
        qobject_cast<QPushButton*>(&window->FindControl(name)->widget())->click();
    }
    // The message carries the address of a local record, which is valid only until SendMessage
    // returns; a posted message could not use it.
    void SendMenuItem(const QString& name)
    {
        ui::MenuCommand record{name, name, QString()};
        window->SendMessage(MSG_MENU_CLICK, reinterpret_cast<std::uintptr_t>(&record));
    }

    static bool Available() { return true; }
    static bool Unavailable() { return false; }

    velmorant::testing::TempFolder folder;
    ui::ManualTimerSource timers;
    // As under the offscreen platform: no notification area.
    bool tray_available = false;
    std::unique_ptr<CMainWnd> window;
    // These starting values would fail the checks of the first frame, so a capture that did not
    // happen cannot pass for a right one.
    int first_frame_page = -1;
    bool first_frame_sleep_notice = true;
    bool first_frame_detected = true;
};

TEST_F(MainWindowTest, StartsShownWithoutMouseSayingWhatToCheckAndShowsTheFreshProfileList)
{
    // The mouse is looked for once the first frame is out, which therefore claims nothing.
    EXPECT_FALSE(first_frame_detected);
    EXPECT_EQ(first_frame_page, kSettingsPage);
    EXPECT_FALSE(first_frame_sleep_notice);

    EXPECT_EQ(window->device_connected(), 0);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->FindControl(u"device_tab_switch")->SelectedIndex(), kNoMousePage);
    EXPECT_TRUE(window->FindControl(u"no_mouse_help")->widget().isVisible());
    EXPECT_TRUE(window->page().link().state().awaiting_device == 1);
    EXPECT_TRUE(window->FindControl(u"ms_1_sleep_label")->IsVisible());
    EXPECT_FALSE(window->FindControl(u"ms_1_wired")->IsVisible());

    ui::Control* list = window->FindControl(u"ms_1_list_profile");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ItemCount(), 1);
    EXPECT_EQ(list->ItemText(0), resources.GetText(u"add_profile_text") + QStringLiteral("1"));
    EXPECT_EQ(list->SelectedIndex(), 0);
    // Stages count from 0 and the options from 1: stage 2 checks ms_1_option_dpi_step_3.
    const int stage = window->page().session().CurrentProfile().dpi_stage;
    ui::Control* option =
        window->FindControl(QStringLiteral("ms_1_option_dpi_step_%1").arg(stage + 1));
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->IsChecked());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Data" / "ms_1" / "pro.data"));
}

TEST_F(MainWindowTest, AMouseBringsTheSettingsAndItsLossShowsWhatToCheckInTheShownWindow)
{
    SetDeviceConnected(1);
    EXPECT_EQ(window->FindControl(u"device_tab_switch")->SelectedIndex(), kSettingsPage);
    SetDeviceConnected(0);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->FindControl(u"device_tab_switch")->SelectedIndex(), kNoMousePage);

    SetDeviceConnected(1);
    EXPECT_EQ(window->device_connected(), 1);
    EXPECT_EQ(window->FindControl(u"device_tab_switch")->SelectedIndex(), kSettingsPage);
}

TEST_F(MainWindowTest, TrayLeftClickShowsTheHiddenWindowWithOrWithoutMouse)
{
    for (int connected : {0, 1}) {
        SCOPED_TRACE(connected);
        SetDeviceConnected(connected);
        window->ShowWindow(false);
        window->SendMessage(MSG_TRAY, 0, kLeftButtonUp);
        EXPECT_TRUE(window->IsWindowVisible());
        EXPECT_EQ(testing::ShownWindow(QStringLiteral("msg_wnd")), nullptr);
    }
}

TEST_F(MainWindowTest, TheCloseButtonHidesToTheTrayWhereThereIsOne)
{
    TearDown();
    tray_available = true;
    SetUp();
    Click(u"exit_btn");
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->IsWindow());
    EXPECT_FALSE(window->IsWindowVisible());
}

// The second click comes while the first menu is open. It may keep or replace that menu but not
// add another, so exactly one stays visible.
TEST_F(MainWindowTest, TwoRightClicksLeaveOneTrayMenu)
{
    window->SendMessage(MSG_TRAY, 0, kRightButtonUp);
    window->SendMessage(MSG_TRAY, 0, kRightButtonUp);
    ASSERT_NE(window->tray_menu(), nullptr);
    EXPECT_TRUE(window->tray_menu()->IsOpen());
    EXPECT_EQ(ShownMenus(), 1);
}

TEST_F(MainWindowTest, StartAtLoginInTheTrayMenuWritesAndRemovesTheAutostartEntry)
{
    // Points the autostart folder into the test's own folder, so that the entry of the user
    // running the test is left alone.
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    const std::filesystem::path entry = folder.path() / "autostart" / "velmorant.desktop";
    // Each round opens the menu anew and toggles the entry. The check mark shows the state before
    // the choice: unchecked when the file is about to be written, checked when it is about to be
    // removed.
    for (const bool on : {true, false}) {
        window->SendMessage(MSG_TRAY, 0, kRightButtonUp);
        EXPECT_EQ(window->tray_menu()->IsChecked(u"autostart"), !on);
        ASSERT_TRUE(window->tray_menu()->Choose(u"autostart"));
        QCoreApplication::processEvents();
        EXPECT_EQ(std::filesystem::exists(entry), on);
    }
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(MainWindowTest, TabReachesEveryControlOnceAndEachHasAnAccessibleName)
{
    SetDeviceConnected(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
    testing::ExpectTabReachesEveryControlNamed(*window->widget());

    // Radio buttons of one group share a single Tab stop, so the arrow keys must reach the others:
    // Left from ms_1_btn_prate_4 moves the focus to ms_1_btn_prate_3 and checks it.
    auto& chosen = static_cast<QRadioButton&>(window->FindControl(u"ms_1_btn_prate_4")->widget());
    ASSERT_TRUE(chosen.isChecked());
    chosen.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&chosen, Qt::Key_Left);
    auto& left = static_cast<QRadioButton&>(window->FindControl(u"ms_1_btn_prate_3")->widget());
    EXPECT_EQ(QApplication::focusWidget(), &left);
    EXPECT_TRUE(left.isChecked());
}

// The title bar reads first, as the top line of the window: Tab comes to it after the last
// control below, and its buttons take Space and Enter like every other button.
TEST_F(MainWindowTest, TitleBarButtonsComeFirstInTabOrderAndTakeSpaceAndEnter)
{
    // With a tray the exit button hides the window instead of ending the program, which the cases
    // below rely on.
    tray_available = true;
    TearDown();
    SetUp();
    SetDeviceConnected(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
    const std::vector<QWidget*> reached =
        testing::ExpectTabReachesEveryControlNamed(*window->widget());
    const auto quit = std::find(reached.begin(), reached.end(),
                                &window->FindControl(u"quit_btn")->widget());
    ASSERT_NE(quit, reached.end());
    const std::size_t at = static_cast<std::size_t>(quit - reached.begin());
    ASSERT_GE(reached.size(), 4U);
    // The order is a ring, so neighbours are taken modulo its length. Adding the size before
    // subtracting 1 keeps the unsigned index from wrapping below zero: with 40 controls and quit
    // at 0, the one before is 39.
    const QWidget* before = reached[(at + reached.size() - 1) % reached.size()];
    EXPECT_GT(before->mapTo(window->widget(), QPoint()).y(),
              window->FindControl(u"exit_btn")->Position().bottom());
    EXPECT_EQ(reached[(at + 1) % reached.size()]->objectName(), QStringLiteral("min_btn"));
    EXPECT_EQ(reached[(at + 2) % reached.size()]->objectName(), QStringLiteral("exit_btn"));

    struct Case {
        const char16_t* button;
        Qt::Key key;
        std::function<bool(CMainWnd&)> done;
    };
    const Case cases[] = {
        {u"min_btn", Qt::Key_Space, [](CMainWnd& w) { return w.IsMinimized(); }},
        {u"min_btn", Qt::Key_Return, [](CMainWnd& w) { return w.IsMinimized(); }},
        {u"exit_btn", Qt::Key_Space, [](CMainWnd& w) { return !w.IsWindowVisible(); }},
        {u"exit_btn", Qt::Key_Enter, [](CMainWnd& w) { return !w.IsWindowVisible(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(QString::fromUtf16(test.button).toStdString() + " " +
                     QKeySequence(test.key).toString().toStdString());
        // The case before left the window minimised or hidden, and the key press needs it active
        // again with the focus on the button.
        window->BringToFront(false);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
        QWidget& button = window->FindControl(test.button)->widget();
        button.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&button, test.key);
        EXPECT_TRUE(test.done(*window));
    }
}

using SkinWindowTest = testing::ProgramSkinTest;
using testing::SkinWindow;

// Controls can have different parents, so their own positions do not compare; screen coordinates
// do.
QRect GlobalRect(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint()), widget.size()};
}

// Further right in the same row, in a row below, or in a column further right.
bool ReadsAfter(const QRect& now, const QRect& before)
{
    // Two controls share a row when their vertical extents have at least one pixel line in common.
    // QRect's bottom is its last line, so a control at top 10 with height 20 ends at 29, and one
    // at top 30 is already in a row below.
    const bool same_row = now.top() <= before.bottom() && before.top() <= now.bottom();
    if (same_row)
        return now.left() > before.left();
    // The second half allows a step up to the top of the next column, but only when that column
    // starts right of the whole earlier control, not merely right of its left edge.
    return now.top() > before.bottom() || now.left() > before.right();
}

TEST_F(SkinWindowTest, TabReachesEveryControlOfTheOtherWindowsInReadingOrderEachNamed)
{
    for (const char* skin :
         {"MS/MS_1/profilename.xml", "msg.xml", "DpiColorDialog.xml", "shortcut.xml",
          "MS/MS_1/selectmacro.xml", "MS/MS_1/ms_1_macropage.xml"}) {
        SCOPED_TRACE(skin);
        SkinWindow window(QString::fromLatin1(skin));
        ASSERT_TRUE(window.Create(resources, nullptr, QString(), ui::kWindowFrameless));
        window.ShowWindow(true);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget()));
        const std::vector<QWidget*> reached =
            testing::ExpectTabReachesEveryControlNamed(*window.widget());
        // Reading order, row by row and column by column: in a round of Tab only the wrap from
        // the last control to the first goes back.
        std::vector<std::string> back_steps;
        // Each control is compared with the next, the last with the first. With three controls in
        // reading order only the step from the third to the first goes back, which is the one
        // allowed. A single control is compared with itself and also counts once.
        for (std::size_t i = 0; i < reached.size(); ++i) {
            const QWidget& before = *reached[i];
            const QWidget& now = *reached[(i + 1) % reached.size()];
            if (!ReadsAfter(GlobalRect(now), GlobalRect(before)))
                back_steps.push_back(before.objectName().toStdString() + " then " +
                                     now.objectName().toStdString());
        }
        EXPECT_LE(back_steps.size(), 1U) << ::testing::PrintToString(back_steps);
        window.ShowWindow(false);
    }
}

// Each way out must end exec() with 0 and close the window. The choice is queued with a zero
// timer, since it has to happen inside the loop it ends. Each round after the first builds a new
// window, and the last leaves none, so the fixture's own TearDown then resets an empty pointer.
TEST_F(MainWindowTest, ExitEndsTheProgram)
{
    struct Case {
        const char* how;
        std::function<void(MainWindowTest&)> choose;
    };
    const Case cases[] = {
        {"from the tray menu",
         [](MainWindowTest& test) {
             test.window->SendMessage(MSG_TRAY, 0, kRightButtonUp);
             test.window->tray_menu()->Choose(u"exit");
         }},
        {"as \"Exit\"", [](MainWindowTest& test) { test.SendMenuItem(QStringLiteral("Exit")); }},
        {"by the close button without a notification area",
         [](MainWindowTest& test) { test.Click(u"exit_btn"); }},
        {"by the quit button", [](MainWindowTest& test) { test.Click(u"quit_btn"); }},
        {"by Ctrl+Q",
         [](MainWindowTest& test) {
             // A failed ASSERT only leaves this lambda; the loop then runs on until the guard ends
             // it with 99.
             ASSERT_TRUE(QTest::qWaitForWindowActive(test.window->widget()));
             QTest::keyClick(test.window->widget(), Qt::Key_Q, Qt::ControlModifier);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        if (!window)
            SetUp();
        QTimer::singleShot(0, [this, &test] { test.choose(*this); });
        // Left running, the loop is ended with another code.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(window->IsWindow());
        TearDown();
    }
}

// "exit" chosen in the tray while the profile name dialog and its warning are open: every loop
// ends, each dialog as if cancelled, and the program's loop returns with the window still
// whole, for its owner to destroy.
TEST_F(MainWindowTest, ExitWithDialogsOpenEndsEveryLoop)
{
    const std::size_t profiles = window->page().session().profile_count();
    // Both watchers are set up before the click, because the click does not return while the
    // dialog's own loop runs. The chain is: add button, name dialog, OK with an empty name,
    // warning box, tray exit, each inside the loop of the one before.
    testing::WhenShown(QStringLiteral("profile_name_wnd"), [](QWidget& dialog) {
        // An empty name: the dialog warns in a box of its own.
        testing::ClickButton(dialog, "btn_ok");
    });
    bool warned = false;
    testing::WhenShown(QStringLiteral("msg_wnd"), [this, &warned](QWidget&) {
        warned = true;
        window->SendMessage(MSG_TRAY, 0, kRightButtonUp);
        window->tray_menu()->Choose(u"exit");
    });
    QTimer::singleShot(0, [this] { Click(u"ms_1_profile_add_btn"); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(warned);
    EXPECT_TRUE(testing::ShownWindow(QStringLiteral("profile_name_wnd")) == nullptr);
    EXPECT_EQ(window->page().session().profile_count(), profiles);
    ASSERT_TRUE(window->IsWindow());
    window->DestroyWindow();
    EXPECT_FALSE(window->IsWindow());
}

TEST_F(MainWindowTest, MenuItemsOfTheModelReachThePage)
{
    std::vector<QString> received;
    window->page().SetButtonMenuHandler(
        [&received](const QString& name) { received.push_back(name); });
    // The page gets names that begin with ms_1 and those that are themselves a beginning of it,
    // here ms and m. Case counts, so MS_1_left_click stays out, as do ms_2 and other.
    for (const char* name : {"ms", "ms_1_left_click", "m", "ms_2", "MS_1_left_click", "other"})
        SendMenuItem(QString::fromLatin1(name));
    window->SendMessage(MSG_MENU_CLICK, 0);

    const std::vector<QString> expected = {QStringLiteral("ms"), QStringLiteral("ms_1_left_click"),
                                           QStringLiteral("m")};
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(window->IsWindow());
}

TEST_F(MainWindowTest, DpiPopupTexts)
{
    struct Case {
        std::uintptr_t kind;
        std::intptr_t value;
        const char* text;
    };
    // Kind 0 counts 50 per step up to 200 and 100 per step above: 200 gives 10000, and 220 gives
    // 10000 + 20 * 100 = 12000. Kinds 1 and 2 count 100 per step in these cases, so 16 gives 1600.
    // Kind 3 shows the label without a number.
    const Case cases[] = {
        {0, 16, "DPI :800"},    {0, 200, "DPI :10000"}, {0, 201, "DPI :10100"},
        {0, 220, "DPI :12000"}, {1, 16, "DPI :1600"},   {2, 120, "DPI :12000"},
        {3, 16, "DPI :"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        window->SendMessage(MSG_DPI_POPUP, test.kind, test.value);
        CDPIMsg* indicator = window->dpi_indicator();
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->text, QString::fromLatin1(test.text));
        ASSERT_NE(indicator->label, nullptr);
        EXPECT_EQ(indicator->label->Text(), QString::fromLatin1(test.text));
    }
}

TEST_F(MainWindowTest, ASecondDpiPopupWithinTwoSecondsKeepsOneWindowTwoSecondsLonger)
{
    // On the manual clock the first popup would end at 2000 ms. The second, at 1500, moves the end
    // to 3500: the window is still there at 3499 and gone one millisecond later.
    window->SendMessage(MSG_DPI_POPUP, 0, 16);
    const QPointer<CDPIMsg> indicator = window->dpi_indicator();
    ASSERT_FALSE(indicator.isNull());
    timers.Advance(1500);
    window->SendMessage(MSG_DPI_POPUP, 0, 32);
    EXPECT_EQ(window->dpi_indicator(), indicator.data());
    EXPECT_EQ(indicator->label->Text(), QStringLiteral("DPI :1600"));

    timers.Advance(1999);
    EXPECT_EQ(window->dpi_indicator(), indicator.data());
    timers.Advance(1);
    EXPECT_EQ(window->dpi_indicator(), nullptr);
    QCoreApplication::processEvents();
    // processEvents does not deliver a deferred delete posted outside a running loop, so it is
    // sent explicitly; only then does the QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(indicator.isNull());

    window->SendMessage(MSG_DPI_POPUP, 1, 8);
    EXPECT_NE(window->dpi_indicator(), nullptr);
}

// The window goes on with its timers while a device settles: the change arrives as the driver
// posts it and opens the device only once its settle time has passed without a removal.
TEST_F(MainWindowTest, AnArrivalOpensOnlyAfterItsSettleTimeWithoutARemoval)
{
    struct Step {
        std::uint32_t message;
        std::uintptr_t arrived;
        int then_ms;
        bool wired_after;
        bool receiver_after;
    };
    // Cable and receiver settle separately. Step 1 stops a millisecond short and step 2 removes
    // the cable, so nothing opens. In step 4 the receiver has had both halves and opens, while the
    // cable is only half way. In step 5 the receiver's removal takes effect and the cable's second
    // half passes. The last step reports an arrival for a cable already attached, which stays
    // attached.
    const Step steps[] = {
        {MSG_WIRED_CHANGE, 1, kArrivalSettleMs - 1, false, false},
        {MSG_WIRED_CHANGE, 0, kArrivalSettleMs, false, false},
        {MSG_RECEIVER_CHANGE, 1, kArrivalSettleMs / 2, false, false},
        {MSG_WIRED_CHANGE, 1, kArrivalSettleMs / 2, false, true},
        {MSG_RECEIVER_CHANGE, 0, kArrivalSettleMs / 2, true, false},
        {MSG_WIRED_CHANGE, 1, kArrivalSettleMs, true, false},
    };
    const ConnectionState& state = window->page().link().state();
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.message << " " << step.arrived << " then "
                                          << step.then_ms << " ms at " << timers.now_ms());
        window->SendMessage(step.message, step.arrived);
        timers.Advance(step.then_ms);
        EXPECT_EQ(state.wired_state == kAttached, step.wired_after);
        EXPECT_EQ(state.receiver_state == kAttached, step.receiver_after);
        // The wired sign follows the cable alone: with only the receiver attached, as after the
        // fourth step, it stays hidden.
        EXPECT_EQ(window->FindControl(u"ms_1_wired")->IsVisible(), step.wired_after);
    }
}

TEST_F(MainWindowTest, ChargeAnimationRunsUpToAHundredAndStartsAgain)
{
    ui::Control* power = window->FindControl(u"ms_1_progress_power");
    ASSERT_NE(power, nullptr);
    window->page().StartWindowTimer(TIMER_CHARGE_ANIMATION, kChargeAnimationMs);

    std::vector<int> shown;
    std::vector<int> expected;
    for (int value = 0; value <= 100; value += kChargeAnimationStep)
        expected.push_back(value);
    // After the last value not above 100 the bar starts at 0 again. A step of 25, for example,
    // would show 0, 25, 50, 75, 100, 0.
    expected.push_back(0);
    for (std::size_t tick = 0; tick < expected.size(); ++tick) {
        timers.Advance(kChargeAnimationMs);
        shown.push_back(power->Value());
    }
    EXPECT_EQ(shown, expected);
}

} // namespace
} // namespace velmorant
