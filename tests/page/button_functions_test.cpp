/*
 * Checks how a menu item's name becomes a function code and a code its label key, and the rule
 * that a left click must remain among the first sixteen buttons. The functions under test are
 * called directly, without a window, and button indices count from 0.
 */
#include "page/button_functions.h"

#include "profile/button_function.h"
#include "profile/profile_defaults.h"
#include "tests/res/skin_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velmorant {
namespace {

// Each item the skin's menu may offer names a function of its own: a misspelt stem would
// silently give a left click instead.
TEST(ButtonFunctions, EveryMenuItemNamesItsOwnFunction)
{
    std::map<std::uint8_t, std::string_view> seen;
    for (std::string_view item : test::ButtonMenuItems()) {
        const std::uint8_t code = ButtonFunctionOfMenuItem(item);
        // A failed emplace leaves `where` at the item that took the code first, so the message can
        // name both.
        const auto [where, fresh] = seen.emplace(code, item);
        EXPECT_TRUE(fresh) << item << " and " << where->second << " give " << int(code);
        // A shortcut's or macro's text depends on its contents, so these two must have no label
        // key and the other items must have one.
        const bool composed = code == Code(ButtonFunction::Shortcut) ||
                              code == Code(ButtonFunction::Macro);
        EXPECT_EQ(ButtonLabelKey(code).empty(), composed) << item;
    }
    EXPECT_EQ(ButtonFunctionOfMenuItem("ms_1_click"), Code(ButtonFunction::LeftClick));
    EXPECT_EQ(ButtonFunctionOfMenuItem("ms_1_pre_track"), Code(ButtonFunction::PreviousTrack));
}

TEST(ButtonFunctions, NamesIgnoreCaseAndUnknownNamesGiveLeftClick)
{
    // Apart from case, a name must match whole: a trailing space, a bare prefix or a missing
    // prefix gives a left click.
    const std::pair<std::string_view, ButtonFunction> cases[] = {
        {"MS_1_Dpi_Up", ButtonFunction::DpiUp},      {"ms_1_SELECT_MACRO", ButtonFunction::Macro},
        {"ms_1_undo", ButtonFunction::LeftClick}, // undo has a label but no item
        {"ms_1_", ButtonFunction::LeftClick},        {"ms_1", ButtonFunction::LeftClick},
        {"ms_1_dpi_up ", ButtonFunction::LeftClick}, {"dpi_up", ButtonFunction::LeftClick},
    };
    for (const auto& [name, function] : cases)
        EXPECT_EQ(ButtonFunctionOfMenuItem(name), Code(function)) << name;
}

TEST(ButtonFunctions, LabelsOfFunctionsWithoutAnItem)
{
    const std::pair<std::uint8_t, std::string_view> cases[] = {
        {39, "undo_text"},
        {51, "task_view_text"},
        {54, "profile_cycle_text"},
        {55, "profile_up_text"},
        {56, "profile_down_text"},
        {57, ""},
        {115, ""},
        {255, ""},
    };
    for (const auto& [code, key] : cases)
        EXPECT_EQ(ButtonLabelKey(code), key) << int(code);
}

TEST(ButtonFunctions, OneOfTheFirstSixteenButtonsMustStayALeftClick)
{
    ProfileData profile;
    MakeNewProfile(profile, u"P"); // only button 1 is a left click
    const std::uint8_t left = Code(ButtonFunction::LeftClick);
    const std::uint8_t other = Code(ButtonFunction::DpiUp);
    // The third argument is the function the button would get. Button 0 is the only left click, so
    // giving it another function leaves none.
    EXPECT_FALSE(KeepsLeftClick(profile, 0, other));
    EXPECT_TRUE(KeepsLeftClick(profile, 0, left));
    EXPECT_TRUE(KeepsLeftClick(profile, 1, other));
    EXPECT_TRUE(KeepsLeftClick(profile, 16, other)); // past 16: button 1 still counts

    profile.buttons[0].function_code = other;
    profile.buttons[16].function_code = left; // does not count
    // Index 15 is the last that counts and 16 the first that does not, so only the second call
    // brings a left click back.
    EXPECT_FALSE(KeepsLeftClick(profile, 3, other));
    EXPECT_TRUE(KeepsLeftClick(profile, 15, left));
}

} // namespace
} // namespace velmorant
