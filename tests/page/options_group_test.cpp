/*
 * Drives an OptionsGroup through the real skin and checks the stored fields, the label texts and
 * the kind of apply each control asks for. Options and the move mode box apply at once, sliders
 * ask for a deferred apply of 500 ms, and the mouse settings button only runs its callback. User
 * input reaches the group through the fixture's page, while Show takes a profile directly and must
 * neither notify nor write. Many expected values build on the default profile that SetUpGroup
 * loads.
 */
#include "page/options_group.h"
#include "tests/page/options_fixture.h"

#include <QTest>

#include <string>

namespace velmorant::testing {
namespace {

class OptionsGroupTest : public GroupTest {
protected:
    void SetUp() override { SetUpGroup(group); }

    // Which options of a group are selected, "1" and "0" in order.
    std::string Selected(const char* pattern, int count) const
    {
        // Option names count from 1, so the first character belongs to the option with index 0: of
        // four polling rates, "0100" means that index 1 is selected.
        std::string selected;
        for (int i = 1; i <= count; ++i)
            selected += Find(QString::fromLatin1(pattern).arg(i).toLatin1().constData()).IsChecked()
                            ? '1'
                            : '0';
        return selected;
    }

    // Counts how often the group asks for the mouse settings; the callback opens nothing, so the
    // test needs no desktop program.
    int mouse_settings_opened = 0;
    OptionsGroup group{context, [this] { ++mouse_settings_opened; }};
};

TEST_F(OptionsGroupTest, PollingRateOptionStoresItsIndexNamesTheRateAndAppliesAtOnce)
{
    Click("ms_1_btn_prate_1");

    EXPECT_EQ(Current().polling_rate, 0);
    // The control's own text is the language key, while the label on screen shows its translation,
    // so both are checked.
    EXPECT_EQ(Find("ms_1_label_prate").Text().toStdString(), "prate_1_text");
    EXPECT_EQ(Shown("ms_1_label_prate"), "125 Hz");
    EXPECT_EQ(context.applies, 1);

    // The name counts from 1 and the field from 0, so option 3 is stored as 2.
    Click("ms_1_btn_prate_3");
    EXPECT_EQ(Current().polling_rate, 2);
    EXPECT_EQ(Shown("ms_1_label_prate"), "500 Hz");
    EXPECT_EQ(context.applies, 2);
    EXPECT_TRUE(context.deferred_applies.empty());
}

TEST_F(OptionsGroupTest, TwoOptionGroupsStoreTheirIndexAndApplyAtOnce)
{
    const struct {
        const char* first;
        const char* second;
        // A pointer to member lets one loop read whichever field the pair of options belongs to.
        LeInt32 ProfileData::*field;
    } groups[] = {
        {"ms_1_option_lift_of_distance_1", "ms_1_option_lift_of_distance_2",
         &ProfileData::lift_off_distance},
        {"ms_1_option_ripple_control_1", "ms_1_option_ripple_control_2",
         &ProfileData::ripple_control},
        {"ms_1_option_angle_snap_1", "ms_1_option_angle_snap_2", &ProfileData::angle_snap},
    };
    for (const auto& entry : groups) {
        // Cleared for each pair, so that the two applies expected below come from this pair's two
        // clicks alone.
        ForgetRequests();
        const ProfileData before = Current();
        // From the default, whichever it is, to the other option and back.
        const bool second_first = before.*entry.field == 0;
        // Starts with the option that is not selected, so that both clicks are real changes. With
        // a default of 0 the second option stores 1 and the first then stores 0 again.
        Click(second_first ? entry.second : entry.first);
        EXPECT_EQ(Current().*entry.field, second_first ? 1 : 0) << entry.first;
        EXPECT_TRUE(DiffersOnlyIn(before, Current(), entry.field)) << entry.first;
        Click(second_first ? entry.first : entry.second);
        EXPECT_EQ(Current().*entry.field, second_first ? 0 : 1) << entry.first;
        EXPECT_EQ(context.applies, 2) << entry.first;
        EXPECT_TRUE(context.deferred_applies.empty()) << entry.first;
    }
}

TEST_F(OptionsGroupTest, EachSliderMoveAsksForTheLongDelayAndRewritesItsLabel)
{
    QWidget& sleep = Find("ms_1_slider_sleep_timer").widget();
    for (int move = 0; move < 3; ++move)
        QTest::keyClick(&sleep, Qt::Key_Right);
    // The page's timer makes the three requests one, 500 ms after the last.
    EXPECT_EQ(context.deferred_applies, (std::vector<int>{500, 500, 500}));
    // Three steps of one from the default of 10.
    EXPECT_EQ(Current().sleep_timer, 13);
    EXPECT_EQ(Shown("ms_1_label_sleep_timer"), "Sleep after 13 min");

    // This slider counts half minutes, so 3 reads as 1.5 min.
    Find("ms_1_slider_light_off").SetValue(3, ui::Notify::kYes);
    EXPECT_EQ(Current().light_off_timer, 3);
    EXPECT_EQ(Shown("ms_1_label_light_off"), "Lights off after 1.5 min");

    // One step is 2 ms, so 5 is stored and 10 is shown.
    Find("ms_1_slider_key_debounce").SetValue(5, ui::Notify::kYes);
    EXPECT_EQ(Current().key_debounce, 5);
    EXPECT_EQ(Shown("ms_1_label_key_debounce"), "10 MS");

    // Three key presses and two calls with kYes: each change makes its own request, and merging
    // them is left to the page.
    EXPECT_EQ(context.deferred_applies.size(), 5u);
    EXPECT_EQ(context.applies, 0);
    EXPECT_EQ(context.saves, 0);
}

TEST_F(OptionsGroupTest, LabelsShowTheirValuesInTheLanguage)
{
    const struct {
        int light_off_timer;
        int sleep_timer;
        int key_debounce;
        const char* light_off;
        const char* sleep;
        const char* debounce;
    } cases[] = {
        {1, 10, 4, "Lights off after 0.5 min", "Sleep after 10 min", "8 MS"},
        {0, 0, 0, "Lights off after 0.0 min", "Sleep after 0 min", "0 MS"},
        {4, 60, 16, "Lights off after 2.0 min", "Sleep after 60 min", "32 MS"},
        {255, 255, 255, "Lights off after 127.5 min", "Sleep after 255 min", "510 MS"},
    };
    for (const auto& entry : cases) {
        ProfileData profile = Current();
        profile.light_off_timer = entry.light_off_timer;
        profile.sleep_timer = entry.sleep_timer;
        profile.key_debounce = entry.key_debounce;
        // Show alone has to rewrite the labels; the edited copy is not stored, so each case starts
        // again from the session's profile.
        group.Show(profile);
        EXPECT_EQ(Shown("ms_1_label_light_off"), entry.light_off);
        EXPECT_EQ(Shown("ms_1_label_sleep_timer"), entry.sleep);
        EXPECT_EQ(Shown("ms_1_label_key_debounce"), entry.debounce);
    }
    // Twice 2147483647 is beyond a signed 32-bit integer, so the doubling has to be done in a
    // wider or unsigned type to give this text.
    EXPECT_EQ(KeyDebounceLabelText(0x7FFFFFFF).toStdString(), "4294967294 MS");
}

TEST_F(OptionsGroupTest, MoveModeChangesOnlyItsFieldAppliesAtOnceAndOutlivesAShow)
{
    const ProfileData before = Current();

    Click("ms_1_check_movemode");

    EXPECT_EQ(Current().move_mode, 1);
    EXPECT_TRUE(DiffersOnlyIn(before, Current(), &ProfileData::move_mode));
    EXPECT_EQ(context.applies, 1);
    EXPECT_TRUE(context.deferred_applies.empty());

    // Another profile with move_mode 0 leaves the box as the user set it.
    group.Show(before);
    // The box is the exception among these controls: Show does not set it. The session still holds
    // 1 as well, since showing a profile stores nothing.
    EXPECT_TRUE(Find("ms_1_check_movemode").IsChecked());

    // This click clears the box only because it was still checked; had Show reset it, the click
    // would have stored 1 again.
    Click("ms_1_check_movemode");
    EXPECT_EQ(Current().move_mode, 0);
    EXPECT_EQ(context.applies, 2);
}

TEST_F(OptionsGroupTest, ShowingAProfileSelectsSilentlyAndAValueOutsideItsGroupSelectsNone)
{
    ProfileData profile = Current();
    profile.polling_rate = 1;
    profile.lift_off_distance = 1;
    profile.ripple_control = 0;
    profile.angle_snap = 1;
    group.Show(profile);
    EXPECT_EQ(Selected("ms_1_btn_prate_%1", 4), "0100");
    EXPECT_EQ(Shown("ms_1_label_prate"), "250 Hz");
    EXPECT_EQ(Selected("ms_1_option_lift_of_distance_%1", 2), "01");
    EXPECT_EQ(Selected("ms_1_option_ripple_control_%1", 2), "10");
    EXPECT_EQ(Selected("ms_1_option_angle_snap_%1", 2), "01");

    // Values on both sides of the valid range: 4 and 2 are one past the last index of their
    // groups, -1 lies below the first and 7 far above.
    profile.polling_rate = 4;
    profile.lift_off_distance = -1;
    profile.ripple_control = 2;
    profile.angle_snap = 7;
    group.Show(profile);
    EXPECT_EQ(Selected("ms_1_btn_prate_%1", 4), "0000");
    EXPECT_EQ(Shown("ms_1_label_prate"), "250 Hz"); // the label keeps what it showed
    EXPECT_EQ(Selected("ms_1_option_lift_of_distance_%1", 2), "00");
    EXPECT_EQ(Selected("ms_1_option_ripple_control_%1", 2), "00");
    EXPECT_EQ(Selected("ms_1_option_angle_snap_%1", 2), "00");

    EXPECT_TRUE(page.received.empty());
    EXPECT_EQ(context.applies, 0);
    EXPECT_TRUE(context.deferred_applies.empty());
    // The default of 3 differs from the 1 and the 4 shown, so a write by Show would be seen here.
    EXPECT_EQ(Current().polling_rate, 3); // showing never writes the profile

    // With none selected, a click still selects one and is stored.
    Click("ms_1_btn_prate_2");
    EXPECT_EQ(Current().polling_rate, 1);
    EXPECT_EQ(Selected("ms_1_btn_prate_%1", 4), "0100");
}

TEST_F(OptionsGroupTest, MouseSettingsButtonOpensThemAndLeavesTheProfile)
{
    const ProfileData before = Current();

    Click("ms_1_btn_mouse_attribute");

    EXPECT_EQ(mouse_settings_opened, 1);
    // Compared byte by byte, so a change to any field of the profile would show.
    const ProfileData after = Current();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(context.applies, 0);
    EXPECT_TRUE(context.deferred_applies.empty());
}

} // namespace
} // namespace velmorant::testing
