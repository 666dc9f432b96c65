/*
 * Runs the DPI stage controls against a fake page that counts saves, notifications and apply
 * requests. User input reaches the group through the page's Notify; the group edits the session's
 * profile and, for some controls, asks the page for an apply. Show goes the other way, from
 * profile to controls, and must raise no notification. Stages are numbered from 1 in the controls
 * and from 0 in the profile. Sliders and dpi_x hold steps, not DPI: up to step 200 a step is 50
 * DPI, above it 100, so 201 is 10000 + 100 = 10100.
 */
#include "dialogs/dpi_color_wnd.h"
#include "page/dpi_stages_group.h"
#include "page/page_context.h"
#include "profile/dpi_stage_switch.h"
#include "profile/dpi_step.h"
#include "profile/profile_defaults.h"
#include "protocol/profile_session.h"
#include "tests/support/qt_test_environment.h"
#include "ui/control.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmorant {
namespace {

class SkinWindow final : public ui::Window {
public:
    // The skin is a parameter so that a test can open a window that lacks the stage controls.
    explicit SkinWindow(QString skin_file = QStringLiteral("main.xml"))
        : skin_file_(std::move(skin_file))
    {}

protected:
    QString GetWindowClassName() const override { return QStringLiteral("TestMainWnd"); }
    QString GetSkinFile() const override { return skin_file_; }

private:
    QString skin_file_;
};

// The page around the group: the profile session (saves counted, no files) and the apply
// requests; every notification of the page's controls goes to the group, as the page hands it.
class FakePage final : public PageContext, public ui::VirtualWindow {
public:
    // The callback only counts and reports success. The session is declared last, so the counter
    // that its callback raises is set up before it.
    FakePage()
        : session_([this](const StoreImage&) {
              ++saves;
              return true;
          })
    {}

    ProfileSession& session() override { return session_; }
    void RequestApply() override { ++apply_requests; }
    void RequestDeferredApply(int delay_ms) override { deferred.push_back(delay_ms); }
    void Notify(const ui::Notification& notification) override
    {
        ++notifications;
        if (group != nullptr)
            group->Notify(notification);
    }

    // Not owned. The group takes the page in its constructor, so this link back can only be made
    // afterwards; until then Notify counts without forwarding.
    SettingsGroup* group = nullptr;
    int apply_requests = 0;
    int saves = 0;
    int notifications = 0;
    std::vector<int> deferred;

private:
    ProfileSession session_;
};

// The real skin's main window with the DPI group inside the page's virtual window.
class DpiStagesGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.SetResourcePath(qEnvironmentVariable("VELMORANT_SOURCE_DIR") +
                                  QStringLiteral("/res"));
        ASSERT_TRUE(resources.LoadLanguage(u"lan.xml"));
        ProfileList profiles;
        profiles.push_back(std::make_unique<ProfileData>());
        MakeNewProfile(*profiles.back(), u"Default");
        page.session().Load(std::move(profiles), {});
        page.group = &group;

        ASSERT_TRUE(window.Create(resources, nullptr, QString(), ui::kWindowFrameless));
        window.AddVirtualWnd(QStringLiteral("MS_1_Page"), &page);
        group.Init(window);
        group.Show(page.session().CurrentProfile());
        window.ShowWindow();
        // The focus tests depend on this: a widget has no keyboard focus while its window is
        // inactive.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget()));
        // Notifications raised during set-up are dropped, so that a test counts only its own.
        page.notifications = 0;
    }

    void TearDown() override
    {
        // Carries out pending deleteLater calls now, while the fixture's members are still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ui::Control& Find(const char* pattern, int stage)
    {
        return *window.FindControl(QString::fromLatin1(pattern).arg(stage));
    }
    ui::Control& Slider(int stage) { return Find("ms_1_slider_dpi_%1", stage); }
    ui::Control& Label(int stage) { return Find("ms_1_label_dpi_%1", stage); }
    ui::Control& Edit(int stage) { return Find("ms_1_edit_dpi_%1", stage); }
    ui::Control& Option(int stage) { return Find("ms_1_option_dpi_step_%1", stage); }
    ui::Control& ColourButton(int stage) { return Find("ms_1_btn_dpi_color_%1", stage); }
    ui::Control& Switch(int stage) { return Find("ms_1_check_dpi_enable_%1", stage); }
    void ClickSwitch(int stage) { QTest::mouseClick(&Switch(stage).widget(), Qt::LeftButton); }
    void Click(const char* name)
    {
        QTest::mouseClick(&window.FindControl(QString::fromLatin1(name))->widget(), Qt::LeftButton);
    }
    void ClickOption(int stage)
    {
        QWidget& option = Option(stage).widget();
        // Aims 6 pixels in from the left edge; without a position QTest would click the centre.
        QTest::mouseClick(&option, Qt::LeftButton, {}, QPoint(6, option.height() / 2));
    }
    // Replaces the edit's text by typing, as the user does.
    void Type(int stage, const QString& text)
    {
        QWidget& edit = Edit(stage).widget();
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, text);
    }
    ProfileData Current() { return page.session().CurrentProfile(); }
    void EditProfile(const ProfileEdit& edit)
    {
        // The session is edited behind the group, so Show has to follow to bring the controls in
        // line.
        page.session().Edit(edit);
        group.Show(Current());
    }

    // The order matters: the group takes the page by reference, and the window, declared last, is
    // destroyed first, while the page attached to it still exists.
    ui::ResourceManager resources;
    FakePage page;
    DpiStagesGroup group{page};
    SkinWindow window;
};

TEST_F(DpiStagesGroupTest, ShowFillsEveryStageSilently)
{
    EditProfile([](ProfileData& profile) {
        // Step 201 is the first of the 100 DPI steps. The colour 18, 52, 86 is 0x12, 0x34, 0x56,
        // shown opaque as 0xFF123456, and dpi_stage 4 selects option 5.
        profile.dpi_x[0] = 201;
        profile.dpi_colors[0] = {18, 52, 86};
        profile.dpi_stage = 4;
    });
    EXPECT_EQ(Slider(1).Value(), 201);
    EXPECT_EQ(Label(1).Text(), QStringLiteral("10100"));
    EXPECT_EQ(Edit(1).Text(), QStringLiteral("10100"));
    EXPECT_EQ(ColourButton(1).BackgroundColour(), 0xFF123456u);
    // Entry 0 is not read, since stage 1 was changed above; the zeros at the end are stages 7 and
    // 8, which have no value.
    const int defaults[] = {0, 1600, 2400, 3200, 5000, 12000, 0, 0};
    for (int stage = 2; stage <= 8; ++stage) {
        EXPECT_EQ(Label(stage).Text(), QString::number(defaults[stage - 1])) << stage;
        EXPECT_EQ(Edit(stage).Text(), QString::number(defaults[stage - 1])) << stage;
    }
    EXPECT_EQ(ColourButton(7).BackgroundColour(), 0xFFFF4000u);
    for (int stage = 1; stage <= 8; ++stage)
        EXPECT_EQ(Option(stage).IsChecked(), stage == 5) << stage;

    // A stage outside the eight selects none, not the one shown before.
    EditProfile([](ProfileData& profile) { profile.dpi_stage = 9; });
    for (int stage = 1; stage <= 8; ++stage)
        EXPECT_FALSE(Option(stage).IsChecked()) << stage;

    // Show has to set the controls without notifying; otherwise showing a profile would be taken
    // for user input and could write back to it.
    EXPECT_EQ(page.notifications, 0);
    EXPECT_EQ(page.apply_requests, 0);
    EXPECT_TRUE(page.deferred.empty());
    EXPECT_EQ(page.saves, 0);
}

TEST_F(DpiStagesGroupTest, ASkinWithoutTheStagesIsShownWithoutHarm)
{
    // This skin has none of the stage controls, so Init and Show must get by without them.
    // Comparing the whole profile byte by byte catches a write to any field.
    SkinWindow other(QStringLiteral("msg.xml"));
    ASSERT_TRUE(other.Create(resources, nullptr, QString()));
    DpiStagesGroup lone(page);
    lone.Init(other);
    const ProfileData before = Current();
    lone.Show(before);
    const ProfileData after = Current();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(page.apply_requests, 0);
}

TEST_F(DpiStagesGroupTest, ASliderChangesTheProfileButRequestsNothingUntilApply)
{
    // Two moves in a row: the later one wins. Only dpi_x follows the slider; dpi_y stays at 48,
    // the stage's default of 2400 DPI at 50 per step.
    Slider(3).SetValue(205, ui::Notify::kYes);
    Slider(3).SetValue(120, ui::Notify::kYes);
    EXPECT_EQ(Current().dpi_x[2], 120);
    EXPECT_EQ(Current().dpi_y[2], 48);
    EXPECT_EQ(Label(3).Text(), QStringLiteral("6000"));
    EXPECT_EQ(Edit(3).Text(), QStringLiteral("6000"));
    EXPECT_EQ(page.apply_requests, 0);
    EXPECT_TRUE(page.deferred.empty());

    Click("ms_1_btn_apply_dpi");
    EXPECT_EQ(page.apply_requests, 1);
    EXPECT_EQ(Current().dpi_x[2], 120);
    EXPECT_EQ(page.saves, 0);
}

TEST_F(DpiStagesGroupTest, ATypedDpiIsStoredOnTheGridAndShownBack)
{
    // Typed values are cut down to the grid, not rounded to the nearest step: 11999 gives 10000 +
    // 19 * 100 = 11900, step 219, and 3210 gives 64 * 50 = 3200. 12345 is held at 12000, and an
    // empty edit becomes step 1.
    const struct {
        QString typed;
        int step;
        const char* shown;
    } cases[] = {
        {QStringLiteral("12345"), 220, "12000"}, {QStringLiteral("10150"), 201, "10100"},
        {QStringLiteral("75"), 1, "50"},         {QStringLiteral("11999"), 219, "11900"},
        {QStringLiteral("3210"), 64, "3200"},    {QString(), 1, "50"},
    };
    for (const auto& c : cases) {
        Type(4, c.typed);
        QTest::keyClick(&Edit(4).widget(), Qt::Key_Return);
        EXPECT_EQ(Current().dpi_x[3], c.step) << c.typed.toStdString();
        EXPECT_EQ(Edit(4).Text(), QString::fromLatin1(c.shown)) << c.typed.toStdString();
        EXPECT_EQ(Label(4).Text(), QString::fromLatin1(c.shown)) << c.typed.toStdString();
        EXPECT_EQ(Slider(4).Value(), c.step) << c.typed.toStdString();
    }
    EXPECT_EQ(page.apply_requests, 0);
}

TEST_F(DpiStagesGroupTest, LeavingAnEditTakesItsDpi)
{
    Edit(2).SetFocus();
    ASSERT_TRUE(Edit(2).widget().hasFocus());
    Type(2, QStringLiteral("12345"));
    // Moving the focus away commits the text without Enter, with the same limit: 12345 becomes
    // step 220.
    Edit(5).SetFocus();
    EXPECT_EQ(Current().dpi_x[1], 220);
    EXPECT_EQ(Edit(2).Text(), QStringLiteral("12000"));
    EXPECT_EQ(Slider(2).Value(), 220);

    // Passing through the edit of a stage without a value leaves it without one.
    Edit(7).SetFocus();
    Edit(5).SetFocus();
    // Step 0 stands for no value and must not be raised to step 1, which even an empty edit gives
    // when Enter is pressed.
    EXPECT_EQ(Current().dpi_x[6], 0);
    EXPECT_EQ(Edit(7).Text(), QStringLiteral("0"));
    EXPECT_EQ(page.apply_requests, 0);
}

TEST_F(DpiStagesGroupTest, EditsKeepDigitsOnlyWithTheCaretAtTheEnd)
{
    auto& edit = static_cast<QLineEdit&>(Edit(1).widget());
    Type(1, QStringLiteral("1x2-3 "));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    EXPECT_EQ(edit.cursorPosition(), 3);

    // A letter typed in the middle goes, and the caret goes to the end.
    edit.setCursorPosition(1);
    QTest::keyClicks(&edit, QStringLiteral("a"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    EXPECT_EQ(edit.cursorPosition(), 3);

    // A digit typed in the middle stays where it was typed.
    edit.setCursorPosition(1);
    // Nothing is filtered out here, so the caret rests behind the 9, at 2, instead of jumping to
    // the end at 4.
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("1923"));
    EXPECT_EQ(edit.cursorPosition(), 2);

    // Typing alone stores nothing; the DPI is taken when the edit is left or Enter pressed.
    EXPECT_EQ(Current().dpi_x[0], 16);
}

TEST_F(DpiStagesGroupTest, AStageOptionRequestsAnApplyAtOnce)
{
    // Unlike a slider move, picking a stage does not wait for the apply button. Option 6 stores
    // index 5.
    ClickOption(6);
    EXPECT_EQ(Current().dpi_stage, 5);
    EXPECT_EQ(page.apply_requests, 1);
    ClickOption(1);
    EXPECT_EQ(Current().dpi_stage, 0);
    EXPECT_EQ(page.apply_requests, 2);
}

TEST_F(DpiStagesGroupTest, AStageThatIsOffIsGreyedShowsItsStoredValueAndCannotBeMadeCurrent)
{
    for (int stage = 1; stage <= 8; ++stage) {
        SCOPED_TRACE(stage);
        const bool on = stage <= 6;
        EXPECT_EQ(Switch(stage).IsChecked(), on);
        EXPECT_EQ(Option(stage).IsEnabled(), on);
        EXPECT_EQ(Slider(stage).IsEnabled(), on);
        EXPECT_EQ(Edit(stage).IsEnabled(), on);
    }
    EXPECT_EQ(Slider(7).Value(), 0);
    EXPECT_EQ(Label(7).Text(), QStringLiteral("0"));

    // As a mouse's status or a keyboard could still select it.
    Option(8).SetChecked(true, ui::Notify::kYes);
    EXPECT_EQ(Current().dpi_stage, 1);
    EXPECT_TRUE(Option(2).IsChecked());
    EXPECT_FALSE(Option(8).IsChecked());
    EXPECT_EQ(page.apply_requests, 0);
}

TEST_F(DpiStagesGroupTest, StageSwitchesEditTheMaskKeepOneStageOnAndMoveTheCurrentStage)
{
    // Stage 7 has no DPI yet, so switching it on gives it kSwitchedOnStageStep, shown as 800: step
    // 16.
    ClickSwitch(7);
    EXPECT_EQ(Current().dpi_enabled[6], 1);
    EXPECT_EQ(Current().dpi_x[6], kSwitchedOnStageStep);
    EXPECT_TRUE(Slider(7).IsEnabled());
    EXPECT_EQ(Slider(7).Value(), kSwitchedOnStageStep);
    EXPECT_EQ(Label(7).Text(), QStringLiteral("800"));
    EXPECT_EQ(page.apply_requests, 1);
    ClickOption(7);
    EXPECT_EQ(Current().dpi_stage, 6);
    EXPECT_EQ(page.apply_requests, 2);

    // Off, the current stage gives way to the nearest one below that is on.
    ClickSwitch(7);
    EXPECT_EQ(Current().dpi_enabled[6], 0);
    EXPECT_EQ(Current().dpi_stage, 5);
    EXPECT_TRUE(Option(6).IsChecked());
    EXPECT_FALSE(Option(7).IsEnabled());
    EXPECT_EQ(page.apply_requests, 3);

    // Stage 6 is current, so switching off 1 to 5 does not move the selection. Each click asks for
    // an apply, which takes the count from 3 to 8.
    for (int stage = 1; stage <= 5; ++stage)
        ClickSwitch(stage);
    EXPECT_EQ(page.apply_requests, 8);
    const ProfileData last_on = Current();
    // Stage 6 is the last one on, so the click is undone: the switch is checked again, the profile
    // stays the same byte for byte and no apply is requested.
    ClickSwitch(6);
    EXPECT_TRUE(Switch(6).IsChecked());
    EXPECT_EQ(Current().dpi_enabled[5], 1);
    EXPECT_EQ(Current().dpi_stage, 5);
    const ProfileData after = Current();
    EXPECT_EQ(std::memcmp(&last_on, &after, sizeof after), 0);
    EXPECT_EQ(page.apply_requests, 8);
    EXPECT_EQ(page.saves, 0);
}

TEST_F(DpiStagesGroupTest, ResetRestoresTheStagesOnlyShowsThemAndRequestsAnApply)
{
    // The DPI fields get values that a reset must replace, brightness and polling rate values that
    // it must leave. The expected profile is computed from this state before the button is
    // clicked.
    EditProfile([](ProfileData& profile) {
        for (int k = 0; k < kDpiStages; ++k) {
            profile.dpi_x[k] = 100 + k;
            profile.dpi_y[k] = 7;
            profile.dpi_enabled[k] = 1;
            profile.dpi_colors[k] = {1, 2, 3};
        }
        profile.dpi_stage = 6;
        profile.brightness = 3;
        profile.polling_rate = 0;
    });
    ProfileData expected = Current();
    ResetDpi(expected);

    Click("ms_1_btn_reset_dpi");
    const ProfileData reset = Current();
    EXPECT_EQ(std::memcmp(&reset, &expected, sizeof reset), 0);
    EXPECT_EQ(reset.dpi_stage, 1);
    EXPECT_EQ(reset.dpi_enabled[6], 0);
    EXPECT_EQ(reset.dpi_enabled[7], 0);
    EXPECT_EQ(reset.brightness, 3);
    EXPECT_EQ(reset.polling_rate, 0);

    // The test does not call Show after the click, so the group itself must refresh the controls.
    // Slider 5 at step 100 is the default 5000 DPI.
    EXPECT_TRUE(Option(2).IsChecked());
    EXPECT_EQ(Edit(1).Text(), QStringLiteral("800"));
    EXPECT_EQ(Label(6).Text(), QStringLiteral("12000"));
    EXPECT_EQ(Label(8).Text(), QStringLiteral("0"));
    EXPECT_EQ(Slider(5).Value(), 100);
    EXPECT_EQ(ColourButton(4).BackgroundColour(), 0xFFFFFF00u);
    EXPECT_EQ(page.apply_requests, 1);
    EXPECT_EQ(page.saves, 0);
}

// The open colour picker, as the user sees it.
QWidget* OpenPicker()
{
    // Recognises the picker by its window class property; a hidden one does not count, and null
    // means that none is open.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->property("windowclass") == QStringLiteral("DpiColorWnd"))
            return widget;
    }
    return nullptr;
}

void ClickIn(QWidget& picker, const char* name)
{
    auto* button = picker.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(DpiStagesGroupTest, AConfirmedColourIsStoredShownAndApplied)
{
    // The window moves before the anchor is taken, since mapToGlobal depends on where it stands.
    // The anchor lies 200 pixels left of the button, level with its bottom edge.
    window.widget()->move(400, 0);
    QWidget& button = ColourButton(3).widget();
    const QPoint anchor = button.mapToGlobal(QPoint(-200, button.height()));
    bool opened = false;
    // Queued before the click, because the click does not return until the picker has closed; the
    // timer fires while the picker is open. `opened` proves that it did, as a failed assertion in
    // here leaves only the lambda.
    QTimer::singleShot(0, [&] {
        QWidget* picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
        opened = true;
        // It starts from the stage's colour, blue, just under the button.
        EXPECT_EQ(picker->findChild<QLineEdit*>(QStringLiteral("b_edit"))->text(),
                  QStringLiteral("255"));
        EXPECT_EQ(picker->findChild<QLineEdit*>(QStringLiteral("r_edit"))->text(),
                  QStringLiteral("0"));
        EXPECT_EQ(picker->geometry(), DpiColorRect(anchor, WorkAreaAt(anchor)));
        ClickIn(*picker, "mouse_dpi_color_7");
        ClickIn(*picker, "confirm_btn");
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(opened);
    // 84 is 0x54, hence 0xFFFF5400. The top byte is opacity and does not come from the stored
    // colour, whose fourth field is 0.
    EXPECT_EQ(Current().dpi_colors[2], (Colour{255, 84, 0, 0}));
    EXPECT_EQ(ColourButton(3).BackgroundColour(), 0xFFFF5400u);
    EXPECT_EQ(page.apply_requests, 1);
}

TEST_F(DpiStagesGroupTest, ACancelledColourChangesNothing)
{
    bool opened = false;
    QTimer::singleShot(0, [&] {
        QWidget* picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
        opened = true;
        // Choosing the same colour as in the confirmed case gives Cancel a change to drop; the
        // stage's blue must remain.
        ClickIn(*picker, "mouse_dpi_color_7");
        ClickIn(*picker, "cancel_btn");
    });
    QTest::mouseClick(&ColourButton(3).widget(), Qt::LeftButton);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Current().dpi_colors[2], (Colour{0, 0, 255, 0}));
    EXPECT_EQ(ColourButton(3).BackgroundColour(), 0xFF0000FFu);
    EXPECT_EQ(page.apply_requests, 0);
}

} // namespace
} // namespace velmorant
