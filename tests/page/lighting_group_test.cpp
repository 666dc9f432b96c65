/*
 * Drives a LightingGroup through the widgets of the real main skin and checks what it stores in
 * the profile, which sections it shows and which applies it asks for. Clicks, key presses and
 * calls with kYes travel from the control to the fixture's page, which hands them to the group;
 * the group then edits the session and calls the fake context. Effects and sliders ask for a
 * deferred apply, of 200 and 500 ms, while a confirmed colour applies at once. One fixture swaps
 * the colour chooser for a recording lambda, the other lets the real picker open and clicks inside
 * it.
 */
#include "page/lighting_group.h"
#include "tests/page/options_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>

namespace velmorant::testing {
namespace {

// Keeps addresses rather than copies, so that a test can check that the fixture's very own window
// and button were passed on. They are valid for as long as that window lives.
struct ChooserCall {
    const ui::Window* owner;
    const ui::Control* button;
    Colour start;
};

class LightingGroupTest : public GroupTest {
protected:
    void SetUp() override
    {
        // The skin keeps the lighting section hidden; shown here so that it can be clicked.
        SetUpGroup(group);
        Find("ms_1_ver_light").SetVisible(true);
    }

    std::string SectionsShown() const
    {
        // Names come out in the fixed order of the list, parted by one space, so an expected value
        // has to use that order too. With no section visible the result is empty.
        std::string shown;
        for (const char* name :
             {"ms_1_ver_brightness", "ms_1_ver_breathspeed", "ms_1_hor_light_color"}) {
            if (Find(name).IsVisible())
                shown += std::string(shown.empty() ? "" : " ") + name;
        }
        return shown;
    }

    // The answer the lambda below gives, read at the moment of the click, so a test sets it
    // beforehand. Left empty it stands for a cancelled choice.
    std::optional<Colour> chosen;
    std::vector<ChooserCall> chooser_calls;
    LightingGroup group{context,
                        [this](ui::Window& owner, const ui::Control& button, Colour start) {
                            chooser_calls.push_back({&owner, &button, start});
                            return chosen;
                        }};
};

TEST_F(LightingGroupTest, EachEffectShowsTheSubSectionsItUses)
{
    const struct {
        int light_mode;
        const char* shown;
    } cases[] = {
        {0, ""},
        {1, "ms_1_ver_brightness ms_1_hor_light_color"},
        {2, "ms_1_ver_breathspeed ms_1_hor_light_color"},
        {3, "ms_1_ver_breathspeed"},
        {5, "ms_1_ver_breathspeed"},
        {11, "ms_1_ver_breathspeed"},
        {12, ""},
        {-1, ""},
    };
    // The cases share one window, so each starts from the sections the previous one left: 12 comes
    // after 11 and has to hide the speed section again.
    for (const auto& entry : cases) {
        context.session().Edit(
            [&entry](ProfileData& profile) { profile.light_mode = entry.light_mode; });
        group.UpdateLightSections();
        EXPECT_EQ(SectionsShown(), entry.shown) << "light_mode " << entry.light_mode;
    }
}

TEST_F(LightingGroupTest, ChoosingEffectsStoresEachAndAsksForTheShortDelayEachTime)
{
    // With kYes the selection arrives as a notification, as a user's choice does. The index in the
    // list is the stored light_mode.
    Find("ms_1_combo_light").Select(1, ui::Notify::kYes);
    EXPECT_EQ(Current().light_mode, 1);
    EXPECT_EQ(SectionsShown(), "ms_1_ver_brightness ms_1_hor_light_color");

    // A key press in the combo is the user's own choice of the next effect.
    QTest::keyClick(&Find("ms_1_combo_light").widget(), Qt::Key_Down);
    EXPECT_EQ(Current().light_mode, 2);
    EXPECT_EQ(SectionsShown(), "ms_1_ver_breathspeed ms_1_hor_light_color");

    // The page's timer makes the two requests one; each asks for 200 ms.
    EXPECT_EQ(context.deferred_applies, (std::vector<int>{200, 200}));
    EXPECT_EQ(context.applies, 0);
    EXPECT_EQ(context.saves, 0);
}

TEST_F(LightingGroupTest, BluetoothEffectChangesItsFieldOnlyAndLeavesTheSections)
{
    const ProfileData before = Current();
    const std::string sections = SectionsShown();

    Find("ms_1_combo_light_ble").Select(4, ui::Notify::kYes);

    // DiffersOnlyIn also holds when nothing changed at all, so the new value is checked by itself
    // first.
    EXPECT_EQ(Current().light_mode_ble, 4);
    EXPECT_TRUE(DiffersOnlyIn(before, Current(), &ProfileData::light_mode_ble));
    EXPECT_EQ(SectionsShown(), sections);
    EXPECT_EQ(context.deferred_applies, (std::vector<int>{200}));
}

TEST_F(LightingGroupTest, SlidersStoreTheirValueAndAskForTheLongDelay)
{
    QTest::keyClick(&Find("ms_1_slider_brightness").widget(), Qt::Key_Right);
    // One slider moves by the keyboard and the other by a call with kYes; both routes must end in
    // the same request, hence two entries of 500.
    Find("ms_1_slider_breathspeed").SetValue(3, ui::Notify::kYes);

    EXPECT_EQ(Current().brightness, 9); // one step up from the default 8
    EXPECT_EQ(Current().breath_speed, 3);
    EXPECT_EQ(context.deferred_applies, (std::vector<int>{500, 500}));
    EXPECT_EQ(context.applies, 0);
}

TEST_F(LightingGroupTest, AConfirmedColourIsStoredShownAndAppliedAtOnce)
{
    // The fourth byte is not zero on purpose: storing the chooser's answer unchanged would then
    // fail the check on light_color.
    chosen = Colour{10, 20, 30, 99};
    Click("ms_1_btn_light_color");

    ASSERT_EQ(chooser_calls.size(), 1u);
    EXPECT_EQ(chooser_calls[0].start, (Colour{0, 0, 255, 0})); // the default light colour
    EXPECT_EQ(chooser_calls[0].owner, &window);
    EXPECT_EQ(chooser_calls[0].button, &Find("ms_1_btn_light_color"));

    EXPECT_EQ(Current().light_color, (Colour{10, 20, 30, 0})); // the fourth byte stays 0
    // Full alpha on top, then red, green and blue: 10, 20 and 30 are 0A, 14 and 1E.
    EXPECT_EQ(Find("ms_1_btn_light_color").BackgroundColour(), 0xFF0A141Eu);
    EXPECT_EQ(context.applies, 1);
    EXPECT_TRUE(context.deferred_applies.empty());
}

TEST_F(LightingGroupTest, ACancelledColourChangesNothing)
{
    const ProfileData before = Current();
    const std::uint32_t shown = Find("ms_1_btn_light_color").BackgroundColour();

    // The answer is still empty here, so this is a cancel. The call count below proves that the
    // chooser was reached, and that the unchanged bytes do not come from a click that missed.
    Click("ms_1_btn_light_color");

    EXPECT_EQ(chooser_calls.size(), 1u);
    const ProfileData after = Current();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(Find("ms_1_btn_light_color").BackgroundColour(), shown);
    EXPECT_EQ(context.applies, 0);
}

TEST_F(LightingGroupTest, ShowingAProfileSetsEveryControlSilently)
{
    // A copy, shown but not stored. The session keeps its default light_mode of 7, which differs
    // from both the 2 and the 13 shown, so a write by Show would be noticed at the end.
    ProfileData profile = Current();
    profile.light_mode = 2;
    profile.light_mode_ble = 4;
    profile.brightness = 3;
    profile.breath_speed = 7;
    profile.light_color = Colour{255, 64, 0, 0};

    group.Show(profile);

    EXPECT_EQ(Find("ms_1_combo_light").SelectedIndex(), 2);
    EXPECT_EQ(Find("ms_1_combo_light_ble").SelectedIndex(), 4);
    EXPECT_EQ(Find("ms_1_slider_brightness").Value(), 3);
    EXPECT_EQ(Find("ms_1_slider_breathspeed").Value(), 7);
    EXPECT_EQ(Find("ms_1_btn_light_color").BackgroundColour(), 0xFFFF4000u);
    EXPECT_EQ(SectionsShown(), "ms_1_ver_breathspeed ms_1_hor_light_color");

    // An effect the list lacks shows none rather than the previous profile's.
    profile.light_mode = 13;
    group.Show(profile);
    EXPECT_EQ(Find("ms_1_combo_light").SelectedIndex(), -1);
    EXPECT_EQ(SectionsShown(), "");

    // A control set with a notification would have left an entry here, and the page would have
    // passed it to the group as if the user had acted.
    EXPECT_TRUE(page.received.empty());
    EXPECT_EQ(context.applies, 0);
    EXPECT_TRUE(context.deferred_applies.empty());
    EXPECT_EQ(Current().light_mode, 7); // showing never writes the profile
}

// The group as the page makes it, with the real colour picker.
class LightingPickerTest : public GroupTest {
protected:
    void SetUp() override
    {
        SetUpGroup(group);
        Find("ms_1_ver_light").SetVisible(true);
    }

    // A button of the open picker, as the user clicks it.
    static void ClickInPicker(const char* name)
    {
        // The picker is a top-level window of its own, outside the skin's window, so every such
        // window is searched by object name and hidden ones are passed over.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* button = top->findChild<QWidget*>(QString::fromLatin1(name));
                button != nullptr && top->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no open picker with " << name;
    }

    LightingGroup group{context};
};

TEST_F(LightingPickerTest, ThePickersConfirmedColourBecomesTheLightColour)
{
    // Queued before the click, because Click returns only after the picker has closed. The zero
    // timer fires once the open picker runs its event loop, and picks the preset before it
    // confirms.
    QTimer::singleShot(0, [] {
        ClickInPicker("mouse_dpi_color_11"); // the red preset
        ClickInPicker("confirm_btn");
    });
    Click("ms_1_btn_light_color");

    EXPECT_EQ(Current().light_color, (Colour{255, 0, 0, 0}));
    EXPECT_EQ(Find("ms_1_btn_light_color").BackgroundColour(), 0xFFFF0000u);
    EXPECT_EQ(context.applies, 1);
}

} // namespace
} // namespace velmorant::testing
