/*
 * Tests how the page's controls, the current profile and the apply thread act on each other.
 * Changes made with Notify::kYes stand for the user's and may start an apply, while the page's own
 * Show calls must select without one. Delays run on the manual timers, so they are checked to the
 * millisecond, whereas the apply thread and the ring run in real time and are waited for.
 * FinishApplies comes near the end of a test because it ends the apply thread.
 */
#include "tests/page/page_fixture.h"

#include "abi/messages.h"
#include "page/apply_ring.h"
#include "protocol/profile_session.h"
#include "ui/control.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace velmorant {
namespace {

using testing::PageTest;

// Puts the number in place of %1, so "ms_1_btn_key_%1" with 3 gives "ms_1_btn_key_3".
QString Numbered(const char* pattern, int number)
{
    return QString::fromLatin1(pattern).arg(number);
}

TEST_F(PageTest, ShowingAProfileSelectsSilentlyAndRequestsNoApply)
{
    // Edit changes the stored profile alone; the controls follow at ShowProfile. The stage and the
    // polling rate count from 0 while the control names count from 1, so 5 is found at step_6 and
    // 1 at prate_2.
    page().session().Edit([](ProfileData& profile) {
        profile.dpi_stage = 5;
        profile.light_mode = 2;
        profile.polling_rate = 1;
        profile.sleep_timer = 7;
    });
    page().ShowProfile();
    EXPECT_TRUE(Control("ms_1_option_dpi_step_6").IsChecked());
    EXPECT_FALSE(Control("ms_1_option_dpi_step_1").IsChecked());
    EXPECT_EQ(Control("ms_1_combo_light").SelectedIndex(), 2);
    EXPECT_TRUE(Control("ms_1_btn_prate_2").IsChecked());
    EXPECT_EQ(Control("ms_1_slider_sleep_timer").Value(), 7);
    // Silence is checked at each stage: no delay started, no apply run, no report sent.
    EXPECT_FALSE(window->IsTimerActive(TIMER_DEFERRED_APPLY));
    EXPECT_EQ(FinishApplies(), 0);
    EXPECT_EQ(ReportCount(), 0U);
}

// A burst of changes gives one apply, the control's delay after the last change.
struct DeferredCase {
    const char* control;
    int values[3];
    // Must stay below delay_ms, or the timer would run out between two changes and give more than
    // one apply.
    int gap_ms;
    int delay_ms;
};

class PageDeferredApplyTest : public PageTest,
                              public ::testing::WithParamInterface<DeferredCase> {};

TEST_P(PageDeferredApplyTest, ABurstOfChangesGivesOneApply)
{
    const DeferredCase& burst = GetParam();
    ui::Control& control = Control(burst.control);
    for (int value : burst.values) {
        // Only a list such as the combo box has items; a slider has none and takes the value
        // directly.
        if (control.ItemCount() > 0)
            control.Select(value, ui::Notify::kYes);
        else
            control.SetValue(value, ui::Notify::kYes);
        timers.Advance(burst.gap_ms);
        Drain();
    }
    // The last gap has already passed since the last change. For the slider 500 - 150 - 1 = 349
    // more brings the clock to 499 ms after it, where the timer must still run; the next
    // millisecond ends it. A timer not restarted by each change would have run out at 500 ms from
    // the first change, 200 ms after the last.
    timers.Advance(burst.delay_ms - burst.gap_ms - 1);
    EXPECT_TRUE(window->IsTimerActive(TIMER_DEFERRED_APPLY));
    timers.Advance(1);
    EXPECT_FALSE(window->IsTimerActive(TIMER_DEFERRED_APPLY));
    EXPECT_EQ(FinishApplies(), 1);
    EXPECT_GT(ReportCount(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PageDeferredApplyTest,
    ::testing::Values(DeferredCase{"ms_1_slider_sleep_timer", {3, 9, 12}, 150, 500},
                      DeferredCase{"ms_1_combo_light", {2, 3, 1}, 90, 200}),
    [](const ::testing::TestParamInfo<DeferredCase>& info) {
        // The control names hold only letters, digits and underscores, as a test name requires.
        return std::string(info.param.control);
    });

TEST_F(PageTest, ADpiSliderSendsNothingUntilTheStagesAreApplied)
{
    Control("ms_1_slider_dpi_2").SetValue(40, ui::Notify::kYes);
    Drain();
    // Slider 2 edits entry 1 of the array. The profile keeps the slider's position, 40, while the
    // label shows 2000, which is 50 for each step.
    EXPECT_EQ(page().session().CurrentProfile().dpi_x[1], 40);
    EXPECT_EQ(Control("ms_1_label_dpi_2").Text(), QStringLiteral("2000"));
    EXPECT_FALSE(window->IsTimerActive(TIMER_DEFERRED_APPLY));
    EXPECT_EQ(ReportCount(), 0U);

    // The button starts the apply without the manual clock being advanced.
    qobject_cast<QPushButton*>(&Control("ms_1_btn_apply_dpi").widget())->click();
    EXPECT_EQ(FinishApplies(), 1);
    EXPECT_GT(ReportCount(), 0U);
}

TEST_F(PageTest, TheApplyButtonAppliesAtOnceAndMoveModeAppliesWithoutAReport)
{
    qobject_cast<QPushButton*>(&Control("ms_1_apply_btn").widget())->click();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // FinishApplies can't be used to wait here, as it would end the thread that the move mode
    // change still needs. The real clock bounds the wait, so an apply that never completes fails
    // the test instead of hanging it.
    while (page().session().full_apply() && std::chrono::steady_clock::now() < deadline)
        Drain();
    ASSERT_FALSE(page().session().full_apply());
    const std::size_t full_apply_reports = ReportCount();
    EXPECT_GT(full_apply_reports, 0U);

    Control("ms_1_check_movemode").SetChecked(true, ui::Notify::kYes);
    EXPECT_EQ(page().session().CurrentProfile().move_mode, 1);
    // Both applies are counted, the button's and the move mode's, because the ring's count is
    // never reset. The unchanged report count then shows that the second one sent nothing.
    EXPECT_EQ(FinishApplies(), 2);
    EXPECT_EQ(ReportCount(), full_apply_reports);
    EXPECT_FALSE(Control("apply_ring").IsVisible());
}

struct SectionCase {
    const char* check;
    const char* body;
    // Whether switching the section on starts TIMER_SETTINGS_REFRESH; true for power setting and
    // the sections listed after it.
    bool refresh;
};

class PageSectionTest : public PageTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(PageSectionTest, TheSwitchShowsItsBodyAndLowerSectionsRefreshTheColumn)
{
    const SectionCase& section = GetParam();
    ui::Control& check = Control(section.check);
    ui::Control& body = Control(section.body);

    // Off comes first, so that switching on afterwards is a real change whatever state the skin
    // starts with.
    check.SetChecked(false, ui::Notify::kYes);
    EXPECT_FALSE(body.IsVisible());
    EXPECT_FALSE(window->IsTimerActive(TIMER_SETTINGS_REFRESH));

    check.SetChecked(true, ui::Notify::kYes);
    EXPECT_TRUE(body.IsVisible());
    EXPECT_EQ(window->IsTimerActive(TIMER_SETTINGS_REFRESH), section.refresh);
    // The refresh runs once: after its delay the timer is no longer active. For a section that
    // starts none, this step changes nothing.
    timers.Advance(kSettingsRefreshMs);
    EXPECT_FALSE(window->IsTimerActive(TIMER_SETTINGS_REFRESH));
    EXPECT_EQ(FinishApplies(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, PageSectionTest,
    ::testing::Values(SectionCase{"ms_1_check_button", "ms_1_hor_button", false},
                      SectionCase{"ms_1_check_profile", "ms_1_ver_profile", false},
                      SectionCase{"ms_1_check_power", "ms_1_ver_power", false},
                      SectionCase{"ms_1_check_dpi", "ms_1_ver_dpi", false},
                      SectionCase{"ms_1_check_prate", "ms_1_ver_prate", false},
                      SectionCase{"ms_1_check_mouse_attribute", "ms_1_ver_mouse_attribute", false},
                      SectionCase{"ms_1_check_power_setting", "ms_1_ver_power_setting", true},
                      SectionCase{"ms_1_check_lift_of_distance", "ms_1_hor_lift_of_distance", true},
                      SectionCase{"ms_1_check_key_debounce", "ms_1_hor_key_debounce", true},
                      SectionCase{"ms_1_check_ripple_control", "ms_1_hor_ripple_control", true},
                      SectionCase{"ms_1_check_angle_snap", "ms_1_hor_angle_snap", true}),
    [](const ::testing::TestParamInfo<SectionCase>& info) {
        return std::string(info.param.check);
    });

TEST_F(PageTest, AHotspotLightsItsOwnHighlightWhileThePointerIsOverIt)
{
    for (int button = 1; button <= 18; ++button) {
        QWidget& hotspot = window->FindControl(Numbered("ms_1_btn_key_%1", button))->widget();
        ui::Control* highlight = window->FindControl(Numbered("ms_1_key_control_%1", button));
        // The next button's highlight, wrapping at the end: 1 gives 2, and 18 % 18 + 1 gives 1. It
        // would reveal a page that lights the wrong highlight or all of them.
        ui::Control* neighbour =
            window->FindControl(Numbered("ms_1_key_control_%1", button % 18 + 1));
        // The events go straight to the widget, so the test needs neither a real pointer nor a
        // shown window.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(&hotspot, &enter);
        EXPECT_TRUE(highlight->IsVisible()) << button;
        EXPECT_FALSE(neighbour->IsVisible()) << button;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&hotspot, &leave);
        EXPECT_FALSE(highlight->IsVisible()) << button;
    }
}

TEST_F(PageTest, TheMousesOwnChangesSelectThroughTheGroupsSilently)
{
    // This sets the profile only; the combo box and the stages are selected by the calls below.
    // ShowDpiStage counts from 1, unlike the profile's dpi_stage, so 4 means step_4.
    page().session().Edit([](ProfileData& profile) { profile.light_mode = 2; });
    page().ShowDpiStage(4);
    page().ShowLightEffect(2);
    page().UpdateLightSections();
    // Every option is looked at, since selecting one must also clear the one selected before.
    for (int stage = 1; stage <= 8; ++stage)
        EXPECT_EQ(
            Control(Numbered("ms_1_option_dpi_step_%1", stage).toLatin1().constData()).IsChecked(),
            stage == 4);
    EXPECT_EQ(Control("ms_1_combo_light").SelectedIndex(), 2);
    // Breathing offers the speed and the colour, not the brightness.
    EXPECT_TRUE(Control("ms_1_ver_breathspeed").IsVisible());
    EXPECT_FALSE(Control("ms_1_ver_brightness").IsVisible());
    EXPECT_EQ(FinishApplies(), 0);
}

TEST_F(PageTest, TheApplyRingTurnsWhileShown)
{
    auto* ring = qobject_cast<ApplyRing*>(&Control("apply_ring").widget());
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->turning());
    page().SetVisible("apply_ring", true);
    // Read once the ring is shown, so that a later difference comes from its turning. Its timer is
    // not one of the manual ones, hence the loop runs real events under a deadline.
    const int start = ring->angle();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ring->angle() == start && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(ring->angle(), start);
    page().SetVisible("apply_ring", false);
    EXPECT_FALSE(ring->turning());
}

// What the device link reports, as the power section shows it: the bar belongs to the charge
// animation while charging, so only the icon follows the level then.
struct BatteryViewCase {
    // Becomes the last part of the test's name, so it must be unique and hold no spaces or signs.
    const char* name;
    std::optional<int> level;
    ChargeState charge;
    bool last_known;
    const char* label; // a language key while language_text, else the text itself
    bool language_text;
    int level_number; // for "%1" in the key's text; -1: plain
    int icon;
    int bar; // -1: the animation's frame stays
};

class PageBatteryTest : public PageTest, public ::testing::WithParamInterface<BatteryViewCase> {};

TEST_P(PageBatteryTest, ThePowerSectionShowsTheReportedLevel)
{
    const BatteryViewCase& c = GetParam();
    // No case expects 37 on the bar, so finding it afterwards proves that ShowBattery left the
    // animation's frame alone.
    page().ShowChargeFrame(37);
    page().ShowBattery(c.level, c.charge, c.last_known);

    const ui::Control& label = Control("ms_1_label_power");
    // In language mode Text gives the key itself, as with "charging_text". A text with a level in
    // it is already put together, so the mode is off and the label is compared with the translated
    // text, 60 in place of %1.
    EXPECT_EQ(label.IsLanguageTextMode(), c.language_text);
    if (c.level_number >= 0)
        EXPECT_EQ(label.Text(),
                  window->resources().GetText(QString::fromLatin1(c.label)).arg(c.level_number));
    else
        EXPECT_EQ(label.Text(), QString::fromUtf8(c.label));
    EXPECT_EQ(Control("power_icon").Value(), c.icon);
    EXPECT_EQ(Control("ms_1_progress_power").Value(), c.bar < 0 ? 37 : c.bar);
}

constexpr ChargeState kCharging = ChargeState::Charging;
constexpr ChargeState kNotCharging = ChargeState::NotCharging;

// Without a level the icon gets -1 and the bar 0, whether or not the value is marked as last
// known. At 60 while charging the icon shows 60 but the bar keeps its frame; at 55 and not
// charging both show 55.
INSTANTIATE_TEST_SUITE_P(
    States, PageBatteryTest,
    ::testing::Values(BatteryViewCase{"NoLevel", std::nullopt, kNotCharging, false, "—", false, -1,
                                      -1, 0},
                      BatteryViewCase{"NoLevelWhileAsleep", std::nullopt, kNotCharging, true, "—",
                                      false, -1, -1, 0},
                      BatteryViewCase{"ChargingWithoutLevel", std::nullopt, kCharging, false,
                                      "charging_text", true, -1, -1, -1},
                      BatteryViewCase{"Level", 42, kNotCharging, false, "42%", false, -1, 42, 42},
                      BatteryViewCase{"ChargingAtLevel", 60, kCharging, false,
                                      "level_charging_text", false, 60, 60, -1},
                      BatteryViewCase{"LastKnown", 55, kNotCharging, true, "level_last_known_text",
                                      false, 55, 55, 55}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageTest, HidingASettingsTabUnticksItAndHidesItsPanel)
{
    ui::Control& tab = Control("ms_1_check_prate");
    // Ticked first, so that hiding the tab has a tick to clear and a panel to close.
    tab.SetChecked(true, ui::Notify::kYes);
    ASSERT_TRUE(Control("ms_1_ver_prate").IsVisible());

    page().HideSettingsTab(SettingsTab::PollingRate);
    EXPECT_FALSE(tab.IsChecked());
    EXPECT_FALSE(tab.IsVisible());
    EXPECT_FALSE(Control("ms_1_ver_prate").IsVisible());

    // Showing the tab again brings back only the tab: its tick was cleared, so the panel stays
    // hidden until the user ticks it.
    page().ShowSettingsTab(SettingsTab::PollingRate);
    EXPECT_TRUE(tab.IsVisible());
    EXPECT_FALSE(Control("ms_1_ver_prate").IsVisible());
}

} // namespace
} // namespace velmorant
