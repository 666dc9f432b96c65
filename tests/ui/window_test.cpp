/*
 * Exercises a skinned window from creation to destruction: control lookup, routing of
 * notifications, messages, timers, modal dialogs and placement. Most tests share a fixture whose
 * window is already created and shown, with a recording page attached as a virtual window and a
 * hand-driven clock in place of real time. Input goes in as mouse clicks, messages or clock steps,
 * and the results are read from the lists that the window and the page record. Queued work such as
 * posted messages needs a processEvents() call before it can be checked.
 */
#include "abi/messages.h"
#include "tests/support/qt_test_environment.h"
#include "ui/control.h"
#include "ui/manual_timer_source.h"
#include "ui/notify_map.h"
#include "ui/skin_look.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace velmorant::ui::testing {
namespace {

// Any id other than the window's own timers.
constexpr std::uint32_t kControlTimer = 53;

class WindowTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        // Timers run on this manual clock, so time moves only when a test calls Advance and no
        // test has to wait for a real period.
        window.SetTimerSource(timers);
        ASSERT_TRUE(window.Create(resources, nullptr, QStringLiteral("Test")));
        window.AddVirtualWnd(QStringLiteral("MS_1_Page"), &page);
        window.ShowWindow();
    }

    QWidget& Widget(const char* name)
    {
        return window.FindControl(QString::fromLatin1(name))->widget();
    }

    // Declared before window and so destroyed after it: the window is still attached to this
    // source while it is being torn down.
    ManualTimerSource timers;
    TestWindow window;
    RecordingPage page;
};

TEST_F(WindowTest, FindsControlsByNameWithTheirKind)
{
    const struct {
        const char* name;
        Control::Kind kind;
    } cases[] = {
        {"min_btn", Control::Kind::kButton},
        {"ms_1_option_dpi_step_1", Control::Kind::kOption},
        {"ms_1_check_movemode", Control::Kind::kCheckBox},
        {"ms_1_slider_brightness", Control::Kind::kSlider},
        {"ms_1_combo_light", Control::Kind::kCombo},
        {"ms_1_list_profile", Control::Kind::kList},
        {"ms_1_edit_dpi_1", Control::Kind::kEdit},
        {"ms_1_label_prate", Control::Kind::kLabel},
        {"ms_1_progress_power", Control::Kind::kProgress},
        {"device_tab_switch", Control::Kind::kPages},
        {"ms_1_page", Control::Kind::kOther},
        {"test_main", Control::Kind::kOther},
    };
    for (const auto& entry : cases) {
        const Control* control = window.FindControl(QString::fromLatin1(entry.name));
        // Fatal, unlike the checks after it, because a null control would be dereferenced on the
        // next line.
        ASSERT_NE(control, nullptr) << entry.name;
        EXPECT_EQ(control->kind(), entry.kind) << entry.name;
        EXPECT_EQ(control->Name(), QString::fromLatin1(entry.name));
    }
    EXPECT_EQ(window.Root(), window.FindControl(u"test_main"));
}

TEST_F(WindowTest, MissingControlIsNullWithOneWarning)
{
    // The log is made before the lookup so that it can catch the warning.
    WarningLog log;
    EXPECT_EQ(window.FindControl(u"ms_1_btn_key_19"), nullptr);
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages()[0].contains(QStringLiteral("ms_1_btn_key_19")));
}

TEST_F(WindowTest, ControlsOfAnOwnedDialogAreNotTheOwnersControls)
{
    TestWindow box(QStringLiteral("msg.xml"));
    ASSERT_TRUE(box.Create(window, QString()));
    // Started after the box is created, so the count below covers just the two lookups: the failed
    // one warns once and the successful one adds nothing.
    WarningLog log;
    EXPECT_EQ(window.FindControl(u"btn_ok"), nullptr);
    EXPECT_NE(box.FindControl(u"btn_ok"), nullptr);
    EXPECT_EQ(log.messages().size(), 1);
}

TEST_F(WindowTest, SkinThatCannotBeBuiltGivesAnEmptyWindow)
{
    TestWindow broken(QStringLiteral("no_such_skin.xml"));
    // A failed Create still leaves a window behind: IsWindow() stays true and lookups return null,
    // so callers must test the result of Create and not IsWindow().
    EXPECT_FALSE(broken.Create(resources, nullptr, QString()));
    EXPECT_TRUE(broken.IsWindow());
    EXPECT_EQ(broken.FindControl(u"min_btn"), nullptr);
}

TEST_F(WindowTest, VirtualWindowTakesTheNotificationsOfItsContainer)
{
    // One click inside the page's container and one outside it. The exact sizes checked below show
    // that neither click reaches both receivers.
    QTest::mouseClick(&Widget("ms_1_apply_btn"), Qt::LeftButton);
    QTest::mouseClick(&Widget("min_btn"), Qt::LeftButton);

    ASSERT_EQ(page.received.size(), 1u);
    EXPECT_EQ(page.received[0].type, QStringLiteral("click"));
    EXPECT_EQ(page.received[0].sender->Name(), QStringLiteral("ms_1_apply_btn"));
    EXPECT_EQ(page.received[0].virtual_window, QStringLiteral("MS_1_Page"));
    EXPECT_EQ(window.clicked, QStringList{QStringLiteral("min_btn")});

    // Without the receiver the window sees them, still naming the virtual window.
    window.RemoveVirtualWnd(QStringLiteral("MS_1_Page"));
    QTest::mouseClick(&Widget("ms_1_apply_btn"), Qt::LeftButton);
    EXPECT_EQ(page.received.size(), 1u);
    ASSERT_EQ(window.clicked.size(), 2);
    EXPECT_EQ(window.clicked[1], QStringLiteral("ms_1_apply_btn"));
    EXPECT_EQ(window.notified.back().virtual_window, QStringLiteral("MS_1_Page"));
}

TEST_F(WindowTest, NotifyMapDispatchesByTypeThenSender)
{
    QStringList calls;
    NotifyMap map;
    // The handler for a named sender and the one for any sender share the type "click". The third
    // entry names a different sender from the slider used below, so it must not run.
    map.On(QStringLiteral("click"), QStringLiteral("ms_1_apply_btn"),
           [&](const Notification&) { calls << QStringLiteral("apply"); })
        .On(QStringLiteral("click"),
            [&](const Notification&) { calls << QStringLiteral("any click"); })
        .On(QStringLiteral("valuechanged"), QStringLiteral("ms_1_btn_key_1"),
            [&](const Notification&) { calls << QStringLiteral("missing control"); });

    Notification apply{QStringLiteral("click"), window.FindControl(u"ms_1_apply_btn")};
    Notification other{QStringLiteral("click"), window.FindControl(u"min_btn")};
    Notification slider{QStringLiteral("valuechanged"),
                        window.FindControl(u"ms_1_slider_brightness")};
    // Dispatch reports whether a handler ran. The first click runs "apply" and does not go on to
    // "any click", the second falls back to "any click", and the slider matches nothing, so three
    // dispatches leave two calls.
    EXPECT_TRUE(map.Dispatch(apply));
    EXPECT_TRUE(map.Dispatch(other));
    EXPECT_FALSE(map.Dispatch(slider));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("apply"), QStringLiteral("any click")}));
}

TEST_F(WindowTest, SendMessageIsDirectAndPostMessageQueued)
{
    // The handler has run by the time SendMessage returns, and its result comes back to the
    // caller.
    EXPECT_EQ(window.SendMessage(MSG_APPLY_REQUEST, 1, 2), 1);
    window.PostMessage(MSG_DEVICE_STATE, 3, -4);
    // Still 1: the posted message waits in the queue until processEvents().
    ASSERT_EQ(window.messages.size(), 1u);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[1].message, MSG_DEVICE_STATE);
    EXPECT_EQ(window.messages[1].wparam, 3u);
    // The negative value shows that lparam keeps its sign on the way through the queue.
    EXPECT_EQ(window.messages[1].lparam, -4);
}

TEST_F(WindowTest, DriverHandlePostsToTheWindow)
{
    const VelmorantWindow handle = window.Handle();
    // The handle is a function pointer plus a context that must be passed back as its first
    // argument. The message goes through the queue, so it is read after processEvents().
    handle.post_message(handle.context, MSG_WIRED_CHANGE, 1, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].message, MSG_WIRED_CHANGE);
}

TEST_F(WindowTest, WorkAfterTheFirstPaintRunsOnceThatFrameIsOut)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
    int runs = 0;
    window.AfterFirstPaint([&runs] { ++runs; });
    // repaint() paints before it returns, so the count of 0 right after it shows that the work is
    // put off to the event loop and not run inside the paint.
    window.widget()->repaint();
    EXPECT_EQ(runs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    window.widget()->repaint();
    QCoreApplication::processEvents();
    // Neither a second paint nor a direct call runs the work again, since it is used up by its
    // first run.
    window.RunAfterFirstPaint();
    EXPECT_EQ(runs, 1);
}

TEST_F(WindowTest, WindowTimersRepeatUntilKilledAndRestartFromNow)
{
    window.SetTimer(TIMER_DPI_POPUP, 2000);
    // One millisecond short of the period nothing fires. The next step reaches 2000 and the one
    // after it 4000, which gives the two entries of 52, the value of this timer's id.
    timers.Advance(1999);
    EXPECT_TRUE(window.timers_fired.empty());
    timers.Advance(1);
    timers.Advance(2000);
    EXPECT_EQ(window.timers_fired, (std::vector<int>{52, 52}));

    window.KillTimer(TIMER_DPI_POPUP);
    EXPECT_FALSE(window.IsTimerActive(TIMER_DPI_POPUP));
    timers.Advance(10000);
    EXPECT_EQ(window.timers_fired.size(), 2u);

    // A burst of restarts gives one expiry, the period after the last.
    window.timers_fired.clear();
    window.SetTimer(TIMER_DEFERRED_APPLY, 500);
    timers.Advance(400);
    // Setting an active timer again replaces its due time. The first call would expire at 500, but
    // the restart at 400 moves that to 900: nothing has fired at 800, and the last step of 100
    // brings the single expiry.
    window.SetTimer(TIMER_DEFERRED_APPLY, 500);
    timers.Advance(400);
    EXPECT_TRUE(window.timers_fired.empty());
    timers.Advance(100);
    EXPECT_EQ(window.timers_fired, std::vector<int>{513});
}

TEST_F(WindowTest, TimersFireInOrderOfTheirDueTime)
{
    window.SetTimer(TIMER_CHARGE_ANIMATION, 30);
    window.SetTimer(TIMER_SETTINGS_REFRESH, 10);
    // The 10 ms timer (514) fires at 10, 20, 30, 40, 50 and 60, the 30 ms timer (515) at 30 and
    // 60. At both shared times 515 comes first.
    timers.Advance(60);
    // Due together, the one armed first fires first.
    EXPECT_EQ(window.timers_fired, (std::vector<int>{514, 514, 515, 514, 514, 514, 515, 514}));
}

TEST_F(WindowTest, DialogTimersComeFromTheOwnersSource)
{
    TestWindow editor(QStringLiteral("msg.xml"));
    ASSERT_TRUE(editor.Create(window, QString()));
    // The dialog is given no source of its own, yet the fixture's clock drives both timers. One
    // set on a control arrives as a "timer" notification with the id in wparam, while one set on
    // the window lands in timers_fired.
    editor.Root()->SetTimer(28, 50);
    editor.SetTimer(6, 50);
    timers.Advance(50);
    EXPECT_EQ(editor.timers_fired, std::vector<int>{6});
    ASSERT_EQ(editor.notified.size(), 1u);
    EXPECT_EQ(editor.notified[0].type, QStringLiteral("timer"));
    EXPECT_EQ(editor.notified[0].wparam, 28u);
}

TEST_F(WindowTest, ControlTimerNotifiesWithItsIdUntilKilled)
{
    Control* power = window.FindControl(u"ms_1_progress_power");
    power->SetTimer(kControlTimer, 30);
    // A period of 30 expires at 30 and 60, hence two notifications; the same step after KillTimer
    // adds none.
    timers.Advance(60);
    power->KillTimer(kControlTimer);
    timers.Advance(60);

    // The control lies inside the page's container, so its timer notifications go to the page,
    // just as clicks do.
    ASSERT_EQ(page.received.size(), 2u);
    for (const Notification& notification : page.received) {
        EXPECT_EQ(notification.type, QStringLiteral("timer"));
        EXPECT_EQ(notification.sender, power);
        EXPECT_EQ(notification.wparam, kControlTimer);
    }
    EXPECT_TRUE(window.timers_fired.empty());
}

TEST_F(WindowTest, DestroyingTheWindowStopsItsTimersAndCallsOnDestroyOnce)
{
    window.SetTimer(TIMER_WIRELESS_WATCHDOG, 6000);
    window.FindControl(u"ms_1_progress_power")->SetTimer(kControlTimer, 30);
    window.DestroyWindow();
    // The repeated call must be harmless: destroyed is expected to be 1, not 2.
    window.DestroyWindow();
    // Goes well past both periods, 30 and 6000, so a timer that outlived the window would show up
    // in one of the two lists.
    timers.Advance(10000);
    EXPECT_FALSE(window.IsWindow());
    EXPECT_EQ(window.destroyed, 1);
    EXPECT_TRUE(window.timers_fired.empty());
    EXPECT_TRUE(page.received.empty());
}

// The message box pattern: OK closes with 1, Cancel with 0.
class MessageBox final : public TestWindow {
public:
    MessageBox() : TestWindow(QStringLiteral("msg.xml")) {}

protected:
    void OnSkinReady() override
    {
        // The handlers capture this, which holds because map_ is a member and is destroyed with
        // the box.
        map_.On(QStringLiteral("click"), QStringLiteral("btn_ok"),
                [this](const Notification&) { Close(1); })
            .On(QStringLiteral("click"), QStringLiteral("btn_cancel"),
                [this](const Notification&) { Close(0); });
    }
    // The result of Dispatch is dropped, so a notification without a handler is ignored.
    void Notify(const Notification& notification) override { map_.Dispatch(notification); }

private:
    NotifyMap map_;
};

TEST_F(WindowTest, ShowModalReturnsTheValueGivenToClose)
{
    const struct {
        const char* what;
        std::function<void(MessageBox&)> act;
        int result;
    } cases[] = {
        {"ok",
         [](MessageBox& box) {
             QTest::mouseClick(&box.FindControl(u"btn_ok")->widget(), Qt::LeftButton);
         },
         1},
        {"cancel",
         [](MessageBox& box) {
             QTest::mouseClick(&box.FindControl(u"btn_cancel")->widget(), Qt::LeftButton);
         },
         0},
        {"frame close", [](MessageBox& box) { box.widget()->close(); }, 0},
        {"escape", [](MessageBox& box) { QTest::keyClick(box.widget(), Qt::Key_Escape); }, 0},
    };
    for (const auto& entry : cases) {
        MessageBox box;
        // Each case needs a fresh box, because the modal run ends with its window destroyed.
        ASSERT_TRUE(box.Create(window, QStringLiteral("MsgWnd"), kWindowTool));
        box.CenterWindow();
        // ShowModal blocks, so the action has to be queued first and then runs inside the modal
        // loop. The references stay valid because ShowModal returns only after the box has closed.
        QTimer::singleShot(0, &box, [&] { entry.act(box); });
        EXPECT_EQ(box.ShowModal(), entry.result) << entry.what;
        EXPECT_FALSE(box.IsWindow()) << entry.what;
        EXPECT_EQ(box.destroyed, 1) << entry.what;
    }
}

TEST_F(WindowTest, PostedMessagesArriveWhileAHandlerRunsAModalLoop)
{
    // Message 1 opens a box; message 2, posted before it, must close the box from inside.
    class Owner final : public TestWindow {
    public:
        // Starts at -1, the same value the timeout below gives, so a result of 7 can come only
        // from message 2.
        int modal_result = -1;
        MessageBox* box = nullptr;

    protected:
        std::intptr_t HandleCustomMessage(std::uint32_t message, std::uintptr_t, std::intptr_t,
                                          bool& handled) override
        {
            handled = true;
            if (message == 1) {
                MessageBox dialog;
                dialog.Create(*this, QString());
                // Points at a local object, so it is set just for the length of the modal run and
                // cleared before dialog goes out of scope. Message 2 does nothing while it is
                // null.
                box = &dialog;
                // If message 2 is never delivered inside the modal loop, this closes the box after
                // five seconds and the test fails instead of hanging.
                QTimer::singleShot(5000, &dialog, [&dialog] { dialog.Close(-1); });
                modal_result = dialog.ShowModal();
                box = nullptr;
            } else if (message == 2 && box != nullptr) {
                box->Close(7);
            }
            return 0;
        }
    };
    Owner owner;
    ASSERT_TRUE(owner.Create(resources, nullptr, QString()));
    owner.PostMessage(1);
    owner.PostMessage(2);
    // Delivering message 1 enters ShowModal and does not return until the box closes, so message 2
    // has to come from the nested loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.modal_result, 7);
}

TEST_F(WindowTest, AutoDeleteWindowDeletesItselfAfterClose)
{
    // Allocated with new because the window deletes itself; an object on the stack would be
    // destroyed twice.
    auto* indicator = new TestWindow(QStringLiteral("msg.xml"));
    indicator->auto_delete = true;
    ASSERT_TRUE(
        indicator->Create(window, QString(), kWindowFrameless | kWindowTool | kWindowTopMost));
    indicator->ShowWindow(true, false);
    const QPointer<TestWindow> alive(indicator);
    indicator->Close(0);
    QCoreApplication::processEvents();
    // processEvents() does not carry out deferred deletions when called outside a running event
    // loop, so they are delivered explicitly here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(WindowTest, CloseFromAClickHandlerLeavesTheClickedButtonAlive)
{
    // Closing destroys the widgets; the button that asked must finish its click first.
    class SelfClosing final : public TestWindow {
    protected:
        void OnClick(const Notification&) override { Close(1); }
    };
    SelfClosing closing;
    ASSERT_TRUE(closing.Create(resources, nullptr, QString()));
    closing.ShowWindow();
    QTest::mouseClick(&closing.FindControl(u"min_btn")->widget(), Qt::LeftButton);
    // Close from a handler only asks for the destruction, which happens in the next
    // processEvents().
    EXPECT_TRUE(closing.IsWindow());
    QCoreApplication::processEvents();
    EXPECT_FALSE(closing.IsWindow());
    EXPECT_EQ(closing.destroyed, 1);
}

TEST_F(WindowTest, CenterWindowCentresADialogOnItsParent)
{
    window.SetWindowPos(QRect(100, 100, 400, 300));
    MessageBox box;
    ASSERT_TRUE(box.Create(window, QString(), kWindowFrameless | kWindowTool));
    box.SetWindowPos(QRect(0, 0, 200, 100));
    box.CenterWindow();
    const QPoint offset = box.WindowRect().center() - window.WindowRect().center();
    // The owner's centre is (299, 249), so the 200x100 box belongs at about (200, 200). The
    // tolerance of 2, summed over both axes, leaves room for rounding.
    EXPECT_LE(offset.manhattanLength(), 2);
}

TEST_F(WindowTest, DialogIsAWindowOverItsOwnerWithItsStyleAndTheSkinsLook)
{
    TestWindow box(QStringLiteral("msg.xml"));
    ASSERT_TRUE(box.Create(window, QString(), kWindowFrameless | kWindowTool | kWindowTopMost));
    const QWidget& root = *box.widget();
    // Having a parent widget does not make the dialog a child area of the owner: it is a top-level
    // window that the owner's widget owns.
    EXPECT_TRUE(root.isWindow());
    EXPECT_EQ(root.parentWidget(), window.widget());
    EXPECT_EQ(root.windowType(), Qt::Tool);
    EXPECT_TRUE(root.windowFlags().testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    // The widgets inside take the skin's colours and font from the window they were made in.
    const QWidget& button = box.FindControl(u"btn_ok")->widget();
    EXPECT_EQ(button.palette().color(QPalette::Highlight),
              SkinPalette().color(QPalette::Highlight));
    EXPECT_EQ(button.palette().color(QPalette::Window), SkinPalette().color(QPalette::Window));
    EXPECT_EQ(button.font().pixelSize(), SkinFont().pixelSize());
}

TEST(FitInto, AFrameShrinksToTheAreaAndMovesOnlyAsFarAsNeeded)
{
    // A side longer than the area is cut to the area's length, and then the frame is shifted
    // inside. Off the right and bottom, x becomes 1920 - 800 = 1120 and y becomes 1080 - 572 =
    // 508. An empty area leaves the frame unchanged.
    const struct {
        const char* what;
        QRect frame;
        QRect area;
        QRect fitted;
    } cases[] = {
        {"fits as it is", {100, 100, 800, 572}, {0, 0, 1920, 1050}, {100, 100, 800, 572}},
        // A 1920x1080 screen at scale factor 2 with a 30 pixel panel.
        {"taller than the screen", {80, -16, 800, 572}, {0, 0, 960, 525}, {80, 0, 800, 525}},
        {"off the right and bottom",
         {1500, 900, 800, 572},
         {0, 0, 1920, 1080},
         {1120, 508, 800, 572}},
        {"left of a second screen",
         {1800, 10, 800, 572},
         {1920, 0, 1280, 1024},
         {1920, 10, 800, 572}},
        {"wider and taller", {0, 0, 800, 572}, {0, 24, 640, 456}, {0, 24, 640, 456}},
        {"no area", {5, 5, 800, 572}, {}, {5, 5, 800, 572}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(FitInto(test.frame, test.area), test.fitted) << test.what;
}

} // namespace
} // namespace velmorant::ui::testing
