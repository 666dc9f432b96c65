/*
 * Checks the editor's macro list and event list by clicking its buttons and comparing three places
 * that must agree: the controls, the macros in memory and the macros reloaded from the data
 * folder. The list tests cover naming, adding, deleting and the undoing of a change that does not
 * fit. The event tests build numbered events with Keys, edit them through the selected row and
 * read the result from macros[0]. Selecting a macro also selects its last event, and many tests
 * start from that row.
 */
#include "macro/macro_store.h"
#include "tests/macro_editor/macro_editor_fixture.h"
#include "tests/support/tab_walk.h"
#include "ui/control.h"

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace velmorant {
namespace {

using testing::EventRow;
using testing::MacroWith;
using testing::Step;
using testing::StepsOf;

constexpr int kA = 0x04; // HID usage of the key in the US "A" position
constexpr int kB = 0x05;
constexpr int kDown = 1;
constexpr int kUp = 2;

class MacroListTest : public testing::MacroEditorTest {
protected:
    void AddMacros(std::initializer_list<std::u16string_view> names)
    {
        // The same two events for each name; a test that must tell the macros apart by their rows
        // changes one afterwards.
        for (const auto name : names)
            macros.push_back(
                std::make_unique<MacroRecord>(MacroWith(name, {{kA, kDown, 20}, {kA, kUp, 30}})));
    }

    QString NameShown() const { return Control("ms_1_macro_name_edit").Text(); }
    QStringList ListRows() const
    {
        QStringList rows;
        const ui::Control& list = Control("ms_1_macro_list");
        for (int i = 0; i < list.ItemCount(); ++i)
            rows << list.ItemText(i);
        return rows;
    }
    // Reads the data folder anew, so it shows what was saved and not merely what the editor holds
    // in memory.
    MacroList Stored() const
    {
        MacroList stored;
        LoadMacros(data.path(), stored);
        return stored;
    }
};

TEST_F(MacroListTest, OpensWithEveryMacroListedAndNoneCurrent)
{
    AddMacros({u"Fire", u"Reload"});
    Open();
    EXPECT_EQ(ListRows(), (QStringList{QStringLiteral("Fire"), QStringLiteral("Reload")}));
    EXPECT_EQ(editor->current_macro_index(), -1);
    EXPECT_TRUE(Rows().empty());

    SelectMacro(1);
    EXPECT_EQ(NameShown(), QStringLiteral("Reload"));
    // A loaded macro continues at its end: the last event is selected, and it reads 10.
    const QString a = QStringLiteral("A");
    // The up event was stored with 30 ms; the row shows 10 because it is the last one.
    EXPECT_EQ(Rows(), (std::vector<EventRow>{{a, QStringLiteral("Down"), QStringLiteral("20")},
                                             {a, QStringLiteral("Up"), QStringLiteral("10")}}));
    EXPECT_EQ(editor->selected_event(), 1);
}

TEST_F(MacroListTest, AnEmptyMacroSelectsNoEvent)
{
    macros.push_back(std::make_unique<MacroRecord>(MacroWith(u"Empty", {})));
    AddMacros({u"Full"});
    Open();
    // Goes through the full macro first, so a selected event exists that the empty one has to
    // reset to -1.
    SelectMacro(1);
    SelectMacro(0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(editor->selected_event(), -1);
}

TEST_F(MacroListTest, AddingGivesTheDefaultNameNumberedWhenTakenAndMakesItCurrent)
{
    AddMacros({u"macro3"});
    Open();
    Click("ms_1_macro_add_btn");
    Click("ms_1_macro_add_btn");
    // The number comes from the size of the list: with one macro the next is Macro2, with two it
    // would be Macro3. That name counts as taken by "macro3", since case is ignored, and so gets
    // _1.
    EXPECT_EQ(ListRows(), (QStringList{QStringLiteral("macro3"), QStringLiteral("Macro2"),
                                       QStringLiteral("Macro3_1")}));
    EXPECT_EQ(editor->current_macro_index(), 2);
    EXPECT_EQ(NameShown(), QStringLiteral("Macro3_1"));
    EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(MacroListTest, RenamingOnFocusLoss)
{
    AddMacros({u"Fire", u"Reload"});
    Open();
    SelectMacro(0);
    struct Case {
        QString typed;
        QString shown;
        QString stored;
    };
    const Case cases[] = {
        {QStringLiteral("RELOAD"), QStringLiteral("Fire"), QStringLiteral("Fire")}, // taken
        {QStringLiteral("FIRE"), QStringLiteral("FIRE"), QStringLiteral("Fire")}, // own, in case
        {QStringLiteral("Burst"), QStringLiteral("Burst"), QStringLiteral("Burst")},
        {QString(), QString(), QString()},
    };
    // The cases build on each other: each starts from the name the one before left. A taken name
    // puts the old one back into the edit, a change of case alone stays in the edit but is not
    // stored, and an empty name is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Enter("ms_1_macro_name_edit", c.typed);
        EXPECT_EQ(NameShown(), c.shown);
        EXPECT_EQ(QString::fromStdU16String(Stored()[0]->name.text()), c.stored);
        EXPECT_EQ(ListRows().front(), c.stored);
    }
}

// The editor ended from outside, as at the program's end, takes the name still being typed as
// the focus leaving the edit would.
TEST_F(MacroListTest, ANameStillBeingTypedIsKeptWhenTheEditorIsDestroyed)
{
    AddMacros({u"Fire"});
    Open();
    SelectMacro(0);
    auto& edit = static_cast<QLineEdit&>(Widget("ms_1_macro_name_edit"));
    // Uses the real focus instead of FocusIn, because the point is an edit that still has it when
    // the window goes. This works only in an active window, which Open provides.
    edit.setFocus();
    ASSERT_TRUE(edit.hasFocus());
    edit.setText(QStringLiteral("Burst"));
    // No FocusOut is sent by the test; the destruction itself has to bring the typed name into the
    // store.
    editor->DestroyWindow();
    EXPECT_EQ(QString::fromStdU16String(Stored()[0]->name.text()), QStringLiteral("Burst"));
}

TEST_F(MacroListTest, DeletingAsksAndLoadsTheMacroThatTakesTheRow)
{
    AddMacros({u"One", u"Two", u"Three"});
    // Makes the first row of "Two" read B where the others read A, so the rows show which macro
    // was loaded.
    macros[1]->events[0].key_code = kB;
    Open();
    SelectMacro(0);

    // Cancel first: the question is shown, but all three macros stay.
    AnswerMessageBox(false);
    Click("ms_1_macro_delete_btn");
    EXPECT_EQ(message_shown, resources.GetText(u"delete_macro_text"));
    EXPECT_EQ(macros.size(), 3u);

    AnswerMessageBox(true);
    Click("ms_1_macro_delete_btn");
    EXPECT_EQ(ListRows(), (QStringList{QStringLiteral("Two"), QStringLiteral("Three")}));
    // "Two" moved up into row 0, the row of the deleted macro, and became current.
    EXPECT_EQ(NameShown(), QStringLiteral("Two"));
    EXPECT_EQ(Rows().front().key, QStringLiteral("B"));
    EXPECT_EQ(Stored().size(), 2u);

    // Now the last row is deleted, so no macro moves into its place and the selection falls back
    // to the one before.
    SelectMacro(1);
    AnswerMessageBox(true);
    Click("ms_1_macro_delete_btn");
    EXPECT_EQ(NameShown(), QStringLiteral("Two")); // the new last one

    AnswerMessageBox(true);
    Click("ms_1_macro_delete_btn");
    EXPECT_TRUE(macros.empty());
    EXPECT_EQ(editor->current_macro_index(), -1);
    EXPECT_EQ(editor->selected_event(), -1);
    EXPECT_TRUE(Rows().empty());
    Click("ms_1_macro_key1_btn"); // with no macro, nothing to insert into
    EXPECT_TRUE(Rows().empty());
}

TEST_F(MacroListTest, AChangePastFortySevenSlotsIsUndoneAndTheStoredMacroComesBack)
{
    // 46 events, one of them with a long pause: 47 slots, the most a macro may take.
    std::vector<Step> steps;
    // Event 0 gets 2000 ms, which takes two slots; the other 45 events take one each.
    for (int i = 0; i < 46; ++i)
        steps.emplace_back(kA, i % 2 ? kUp : kDown, i == 0 ? 2000 : 10);
    macros.push_back(std::make_unique<MacroRecord>(MacroWith(u"Long", steps)));
    Open();
    SelectMacro(0);
    SelectEvent(5);
    Click("ms_1_macro_action_edit_check");

    // A delay of 1281 ms needs a second slot, making 48, so the edit is refused and event 5 reads
    // 10 again.
    Enter("ms_1_macro_delay_edit", QStringLiteral("1281"));
    EXPECT_EQ(StepsOf(*macros[0]), steps);
    EXPECT_EQ(StepsOf(*Stored()[0]), steps);
    EXPECT_EQ(Rows()[5].delay, QStringLiteral("10"));

    // Reloading the stored macro moved the selection, so the event is picked again. 1280 ms still
    // fits into one slot, and the total stays at 47.
    SelectEvent(5);
    Enter("ms_1_macro_delay_edit", QStringLiteral("1280"));
    EXPECT_EQ(std::get<2>(StepsOf(*macros[0])[5]), 1280);
}

class EventListTest : public testing::MacroEditorTest {
protected:
    void OpenWith(const std::vector<Step>& steps)
    {
        macros.push_back(std::make_unique<MacroRecord>(MacroWith(u"Edit", steps)));
        Open();
        SelectMacro(0);
    }

    // Events that differ in their delay, 100 + i, so a moved or lost one can be recognised.
    // Keys(3) gives codes 4, 5 and 6, as down, up and down, with delays 100, 101 and 102.
    static std::vector<Step> Keys(int count)
    {
        std::vector<Step> steps;
        for (int i = 0; i < count; ++i)
            steps.emplace_back(kA + i % 3, i % 2 ? kUp : kDown, 100 + i);
        return steps;
    }

    // Shows the list in memory that the editor works on, not the data folder.
    std::vector<Step> Stored() const { return StepsOf(*macros[0]); }
};

TEST_F(EventListTest, InsertingAClickNeedsRoomAndGoesAfterTheSelectedRow)
{
    // A click is two events, down and up: 45 + 2 = 47 would pass the limit of 46, so nothing is
    // inserted, not even the down.
    OpenWith(Keys(45));
    Click("ms_1_macro_key1_btn");
    EXPECT_EQ(Stored(), Keys(45));

    macros.clear();
    Close();
    OpenWith(Keys(6));
    SelectEvent(3);
    Click("ms_1_macro_key2_btn");
    std::vector<Step> expected = Keys(6);
    // Row 3 was selected, so the pair lands at 4 and 5, and the selection ends on the up at row 5.
    expected.insert(expected.begin() + 4, {{242, kDown, 10}, {242, kUp, 10}});
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(SelectedRow(), 5);
    EXPECT_EQ(Rows()[4].key, QStringLiteral("Right button"));

    // With no row selected the click goes to the front, timed by the default delay in mode 1.
    SelectEvent(-1);
    Enter("ms_1_default_delay_edit", QStringLiteral("250"));
    Click("ms_1_default_delay_btn");
    Click("ms_1_macro_key4_btn");
    EXPECT_EQ(Stored()[0], (Step{245, kDown, 250}));
    EXPECT_EQ(Stored()[1], (Step{245, kUp, 250}));
}

TEST_F(EventListTest, DelaysAreClampedAndTheDefaultDelayIsAtLeastTen)
{
    OpenWith(Keys(3));
    // Row 0 is not the last row, whose delay would read 10 whatever was typed.
    SelectEvent(0);
    Click("ms_1_macro_action_edit_check");
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"5", 10}, {"70000", 65535}, {"", 10}, {"1500", 1500}};
    // Checked in three places, because the value brought into range must reach the record, the row
    // and the edit itself: 5 and an empty text become 10, 70000 becomes 65535.
    for (const auto& c : cases) {
        Enter("ms_1_macro_delay_edit", QString::fromLatin1(c.typed));
        EXPECT_EQ(std::get<2>(Stored()[0]), c.stored) << c.typed;
        EXPECT_EQ(Rows()[0].delay, QString::number(c.stored)) << c.typed;
        EXPECT_EQ(Control("ms_1_macro_delay_edit").Text(), QString::number(c.stored)) << c.typed;
    }
    Enter("ms_1_default_delay_edit", QStringLiteral("5"));
    EXPECT_EQ(Control("ms_1_default_delay_edit").Text(), QStringLiteral("10"));
}

TEST_F(EventListTest, TheLastRowReadsTenAndItsDelayCannotBeEdited)
{
    OpenWith(Keys(3));
    SelectEvent(2);
    // Swaps rows 1 and 2, so the stored delays are now 100, 102 and 101.
    Click("ms_1_macro_up_btn");
    EXPECT_EQ(Rows()[2].delay, QStringLiteral("10"));
    // The 102 was hidden while its event was last; it had been kept and shows again after the
    // move. The 101 is hidden in its place.
    EXPECT_EQ(Rows()[1].delay, QStringLiteral("102"));
    EXPECT_EQ(Stored()[1], Keys(3)[2]);

    SelectEvent(0);
    Click("ms_1_macro_up_btn"); // first up and last down do nothing
    SelectEvent(2);
    Click("ms_1_macro_down_btn");
    // The order is still the one after the first swap, so neither click at an end moved anything.
    EXPECT_EQ(Stored()[0], Keys(3)[0]);
    EXPECT_EQ(Stored()[2], Keys(3)[1]);

    Click("ms_1_macro_action_edit_check");
    EXPECT_FALSE(Control("ms_1_macro_delay_edit").IsEnabled());
    EXPECT_EQ(Control("ms_1_macro_delay_edit").Text(), QStringLiteral("10"));

    // Deleting the last event makes the one before it read as the last.
    Click("ms_1_macro_delete_action_btn");
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1].delay, QStringLiteral("10"));
    // The event with 101 is gone, and the selection falls back to the new last row.
    EXPECT_EQ(SelectedRow(), 1);
}

TEST_F(EventListTest, DeletingAndClearingEvents)
{
    OpenWith(Keys(1));
    // Loading has already selected the single event, so no row is picked first.
    Click("ms_1_macro_delete_action_btn");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(editor->selected_event(), -1);
    EXPECT_EQ(macros[0]->event_count, 0);

    macros.clear();
    Close();
    OpenWith(Keys(4));
    Click("ms_1_macro_clear_action_btn");
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Stored().empty());
}

TEST_F(EventListTest, TheEventEditorFollowsTheSelectedRow)
{
    OpenWith({{kA, kDown, 40}, {244, kDown, 50}, {244, kUp, 60}});
    ui::Control& check = Control("ms_1_macro_action_edit_check");
    ui::Control& pages = Control("ms_1_macro_action_edit_tab");

    SelectEvent(-1);
    // Without a selected event there is nothing to edit: the check box springs back and the page
    // stays at 0.
    Click("ms_1_macro_action_edit_check");
    EXPECT_FALSE(check.IsChecked());
    EXPECT_EQ(pages.SelectedIndex(), 0);

    SelectEvent(1);
    Click("ms_1_macro_action_edit_check");
    EXPECT_EQ(pages.SelectedIndex(), 2);
    // The combo's order is not that of the codes: entry 4 is code 244, while entry 3, chosen
    // further down, is 245.
    EXPECT_EQ(Control("ms_1_macro_mouse_action_combo").SelectedIndex(), 4);
    EXPECT_EQ(Control("ms_1_macro_mouseaction_delay_edit").Text(), QStringLiteral("50"));

    // The check box stays on, so moving to a key event changes from page 2 to page 1 without
    // another click.
    SelectEvent(0);
    EXPECT_EQ(pages.SelectedIndex(), 1);
    EXPECT_EQ(Control("ms_1_macro_action_edit").Text(), QStringLiteral("A"));

    SelectEvent(1);
    // Asks for the notification, as a user's choice would give it; the editor stores the new
    // button on that signal and keeps action and delay.
    Control("ms_1_macro_mouse_action_combo").Select(3, ui::Notify::kYes);
    EXPECT_EQ(Stored()[1], (Step{245, kDown, 50}));
    EXPECT_EQ(Rows()[1].key, QStringLiteral("Forward button"));

    Click("ms_1_macro_save_btn");
    EXPECT_EQ(pages.SelectedIndex(), 0);
    EXPECT_FALSE(check.IsChecked());
}

// The panels the editor shows only for a state (the mouse clicks to insert, the editor of a key
// or a mouse event) are reached by Tab once shown, each control with its name.
TEST_F(EventListTest, TabReachesEveryControlOfEachPanelTheEditorShows)
{
    OpenWith({{kA, kDown, 40}, {244, kDown, 50}, {244, kUp, 60}});
    struct State {
        const char* shown;
        std::function<void()> show;
        const char* reached;
    };
    // The states run in this order on one editor. The last just selects a mouse event, so it
    // depends on the check box switched on in the state before.
    const State states[] = {
        {"a macro current", [] {}, "ms_1_macro_name_edit"},
        {"the mouse clicks to insert", [this] { Click("ms_1_macro_insert_mouse_btn"); },
         "ms_1_macro_key5_btn"},
        {"the editor of a key event",
         [this] {
             Click("ms_1_macro_insert_mouse_btn");
             SelectEvent(0);
             Click("ms_1_macro_action_edit_check");
         },
         "ms_1_macro_action_edit"},
        {"the editor of a mouse event", [this] { SelectEvent(1); },
         "ms_1_macro_mouseaction_delay_edit"},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.shown);
        state.show();
        const std::vector<QWidget*> reached =
            testing::ExpectTabReachesEveryControlNamed(*editor->widget());
        // Besides the walk itself, one control of the panel must be among those reached; otherwise
        // a panel that did not open would pass unnoticed.
        EXPECT_NE(std::find(reached.begin(), reached.end(), &Widget(state.reached)), reached.end());
    }
}

TEST_F(EventListTest, CancelReloadsTheStoredMacro)
{
    OpenWith(Keys(4));
    SelectEvent(1);
    Click("ms_1_macro_action_edit_check");
    Enter("ms_1_macro_delay_edit", QStringLiteral("777"));
    Click("ms_1_macro_cancel_btn");
    EXPECT_EQ(std::get<2>(Stored()[1]), 777); // every edit was stored as it was made
    // The reload brings back 777, not the 101 the macro was opened with, since leaving the edit
    // had already stored the change.
    EXPECT_EQ(Rows()[1].delay, QStringLiteral("777"));
    EXPECT_EQ(Control("ms_1_macro_action_edit_tab").SelectedIndex(), 0);
}

} // namespace
} // namespace velmorant
