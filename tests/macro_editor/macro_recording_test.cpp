/*
 * Checks how hook messages become stored macro events, and how macros travel through export and
 * import files. The recording tests open the editor on one macro, start and stop with the record
 * button, feed messages by Hook while moving tick by hand, and then compare the events in
 * macros[0] and the log of hook calls. That log is shared by the whole test, so it is cleared just
 * before the step whose calls are compared. The exchange tests set the file dialog's answer first
 * and then click, comparing bytes, names and the message shown.
 */
#include "macro/macro_file.h"
#include "tests/macro_editor/macro_editor_fixture.h"
#include "tests/support/file_bytes.h"
#include "ui/control.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace velmorant {
namespace {

using testing::FakeHook;
using testing::MacroWith;
using testing::Step;
using testing::StepsOf;

using Calls = std::vector<std::string>;

constexpr int kA = 0x04;
constexpr int kB = 0x05;
constexpr int kDown = 1;
constexpr int kUp = 2;
// The hook message carries another numbering than the macro: 0x41 goes in through Hook and 0x04 is
// what the record holds.
constexpr std::uintptr_t kVirtualA = 0x41;
constexpr std::uintptr_t kVirtualB = 0x42;

class RecordingTest : public testing::MacroEditorTest {
protected:
    // Expects an empty macro list, since row 0 and macros[0] are taken to be the macro added here;
    // a test that opens twice clears the list in between.
    void OpenWith(const std::vector<Step>& steps)
    {
        macros.push_back(std::make_unique<MacroRecord>(MacroWith(u"Rec", steps)));
        Open();
        SelectMacro(0);
    }

    // Presses and releases a key, `pause` ms after the event before.
    void Type(std::uintptr_t virtual_key, std::uint32_t pause = 0)
    {
        // The clock moves before the down only, so down and up share one tick and the pause counts
        // for the event before this key. The second argument of Hook tells them apart: 0 is down,
        // 1 is up.
        tick += pause;
        Hook(virtual_key, 0);
        Hook(virtual_key, 1);
    }

    std::vector<Step> Stored() const { return StepsOf(*macros[0]); }
    ui::Control& RecordButton() const { return Control("ms_1_macro_record_btn"); }

    // Started with the pointer off the record button, as the test's clicks are: clicks pass.
    const Calls kStartCalls = {"installhook", "enablehook(1)", "mousewheelenable(0)",
                               "enablemousehook(1)"};
    // Compared as a whole, so the order of the calls counts as well as their presence.
    const Calls kStopCalls = {"removehook", "removemousehook", "enablemousehook(0)",
                              "enablehook(0)", "mousewheelenable(0)"};
};

TEST_F(RecordingTest, RecordsKeysAndButtonsWithTheDelaysOfEachMode)
{
    struct Case {
        const char* mode_button;
        std::vector<Step> expected;
    };
    // A delay belongs to the event before the gap. The messages below come 5, 300 and 70 ms apart,
    // so the measured mode stores 5 on the key's down, 300 on its up and 70 on the button's down.
    // The last event has no successor and gets 10 in all three modes, even where the default delay
    // is 40.
    const Case cases[] = {
        {"ms_1_record_delay_btn",
         {{kA, kDown, 5}, {kA, kUp, 300}, {241, kDown, 70}, {241, kUp, 10}}},
        {"ms_1_default_delay_btn",
         {{kA, kDown, 40}, {kA, kUp, 40}, {241, kDown, 40}, {241, kUp, 10}}},
        {"ms_1_no_delay_btn", {{kA, kDown, 10}, {kA, kUp, 10}, {241, kDown, 10}, {241, kUp, 10}}},
    };
    OpenWith({});
    // Entered once for all the cases; only the middle one uses the 40.
    Enter("ms_1_default_delay_edit", QStringLiteral("40"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode_button);
        // Without this the events of the case before would stay, and the new ones would go in
        // after the selected one.
        Click("ms_1_macro_clear_action_btn");
        Click(c.mode_button);
        // Drops whatever the clicks above logged, leaving the calls of the start alone.
        FakeHook::calls.clear();
        Click("ms_1_macro_record_btn");
        EXPECT_TRUE(editor->recording());
        EXPECT_EQ(FakeHook::calls, kStartCalls);
        EXPECT_EQ(RecordButton().Text(), QStringLiteral("stop_recording_text"));
        EXPECT_TRUE(Control("macro_recording_indicator").IsVisible());

        tick += 400; // before the first event: no event takes it
        Hook(kVirtualA, 0);
        tick += 5;
        Hook(kVirtualA, 0); // a held key repeats its down
        Hook(kVirtualA, 1);
        tick += 300;
        // For a mouse button the message number itself says down or up: 0x0201 is stored as 241
        // down and 0x0202 as 241 up, both with 0 as second argument.
        Hook(0x0201, 0);
        tick += 70;
        Hook(0x0202, 0);

        FakeHook::calls.clear();
        Click("ms_1_macro_record_btn");
        EXPECT_FALSE(editor->recording());
        EXPECT_EQ(FakeHook::calls, kStopCalls);
        EXPECT_FALSE(RecordButton().IsChecked());
        EXPECT_EQ(RecordButton().Text(), QStringLiteral("start_recording_text"));
        EXPECT_FALSE(Control("macro_recording_indicator").IsVisible());
        EXPECT_EQ(Stored(), c.expected);
    }
}

TEST_F(RecordingTest, MapsEveryMouseButtonAndAnOddExtraButtonAsAKey)
{
    OpenWith({});
    Click("ms_1_no_delay_btn");
    Click("ms_1_macro_record_btn");
    // Pairs of message and second argument. For 0x020B and 0x020C the argument picks the button: 2
    // gives code 244 and 1 gives 245, while 0 and 7 fall outside and are stored with key code 0
    // instead of being dropped.
    const std::pair<std::uintptr_t, std::intptr_t> messages[] = {
        {0x0204, 0}, {0x0205, 0}, {0x0207, 0}, {0x0208, 0}, {0x020B, 2},
        {0x020C, 2}, {0x020B, 1}, {0x020C, 1}, {0x020B, 0}, {0x020C, 7}};
    for (const auto& [m, p] : messages)
        Hook(m, p);
    Click("ms_1_macro_record_btn");
    EXPECT_EQ(Stored(), (std::vector<Step>{{242, kDown, 10},
                                           {242, kUp, 10},
                                           {243, kDown, 10},
                                           {243, kUp, 10},
                                           {244, kDown, 10},
                                           {244, kUp, 10},
                                           {245, kDown, 10},
                                           {245, kUp, 10},
                                           {0, kDown, 10},
                                           {0, kUp, 10}}));
}

TEST_F(RecordingTest, AMeasuredPauseIsCutAt65535)
{
    OpenWith({});
    Click("ms_1_record_delay_btn");
    Click("ms_1_macro_record_btn");
    Type(kVirtualA);
    // More than the 16-bit delay can hold. Plain truncation would leave 100000 - 65536 = 34464, so
    // the check below tells a cut from a wrap. The pause sits on the up of the first key, index 1.
    tick += 100000;
    Type(kVirtualB);
    Click("ms_1_macro_record_btn");
    EXPECT_EQ(std::get<2>(Stored()[1]), 65535);
}

TEST_F(RecordingTest, StopsByItselfAtFortySixEventsOrSlots)
{
    struct Case {
        const char* what;
        std::uint32_t long_pauses; // pauses above 1280 ms, each taking a second slot
        int events;
    };
    // Both cases reach 46 slots: 46 events with short pauses, or 44 events of which two take a
    // second slot, 44 + 2 = 46.
    const Case cases[] = {{"46 events", 0, 46}, {"46 slots", 2, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The next OpenWith needs an empty list for its macro to be macros[0] again.
        macros.clear();
        Close();
        OpenWith({});
        Click("ms_1_record_delay_btn");
        Click("ms_1_macro_record_btn");
        // Thirty keys offer 60 events, more than fit: the first case is full after 23 keys, the
        // second after 22, and the rest must be ignored. The long pauses start at i = 1 because a
        // pause before the first event is not stored.
        for (int i = 0; i < 30; ++i)
            Type(i % 2 ? kVirtualA : kVirtualB,
                 i >= 1 && i <= static_cast<int>(c.long_pauses) ? 2000 : 20);
        EXPECT_FALSE(editor->recording());
        EXPECT_FALSE(RecordButton().IsChecked());
        EXPECT_FALSE(editor->hook_installed());
        EXPECT_EQ(macros[0]->event_count, c.events);
        EXPECT_EQ(static_cast<int>(Rows().size()), c.events);
    }
}

TEST_F(RecordingTest, InsertsAfterTheSelectedEventOrReplacesWithoutSelection)
{
    OpenWith({{kB, kDown, 111}, {kB, kUp, 222}, {kB, kDown, 333}});
    SelectEvent(0);
    Click("ms_1_no_delay_btn");
    Click("ms_1_macro_record_btn");
    Type(kVirtualA);
    Click("ms_1_macro_record_btn");
    EXPECT_EQ(
        Stored(),
        (std::vector<Step>{
            {kB, kDown, 111}, {kA, kDown, 10}, {kA, kUp, 10}, {kB, kUp, 222}, {kB, kDown, 333}}));
    // The two new events took rows 1 and 2, and the selection moves to the last of them, so a
    // further recording would continue there.
    EXPECT_EQ(SelectedRow(), 2);

    // With nothing selected there is no place to insert after, so the five events are replaced by
    // the two recorded ones.
    SelectEvent(-1);
    Click("ms_1_macro_record_btn");
    Type(kVirtualB);
    Click("ms_1_macro_record_btn");
    EXPECT_EQ(Stored(), (std::vector<Step>{{kB, kDown, 10}, {kB, kUp, 10}}));
}

TEST_F(RecordingTest, RecordWithNoMacroAddsOneAndRecordsIntoIt)
{
    // Opened directly, as OpenWith would add the macro that the record button has to add here.
    Open();
    Click("ms_1_macro_record_btn");
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_TRUE(editor->recording());
    Type(kVirtualA);
    Click("ms_1_macro_record_btn");
    EXPECT_EQ(macros[0]->event_count, 2);
}

TEST_F(RecordingTest, ThePointerOnTheRecordButtonKeepsItsClicksOut)
{
    OpenWith({});
    QWidget& button = Widget("ms_1_macro_record_btn");
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave); // not recording: the hook is not touched
    Click("ms_1_macro_record_btn");
    // Leaves out the calls of the start, so the comparison below holds just the leave, which lets
    // mouse buttons in, and the enter, which shuts them out.
    FakeHook::calls.clear();
    QApplication::sendEvent(&button, &leave);
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(FakeHook::calls, (Calls{"enablemousehook(1)", "enablemousehook(0)"}));
}

TEST_F(RecordingTest, ClosingDuringARecordingStopsItKeepingWhatWasRecorded)
{
    OpenWith({});
    Click("ms_1_macro_record_btn");
    Type(kVirtualA);
    FakeHook::calls.clear();
    Close();
    EXPECT_EQ(Stored().size(), 2u);
    Calls expected = kStopCalls;
    // Destroying the window removes the hook once more after the normal stop, so one extra call
    // follows the usual five.
    expected.push_back("removehook");
    EXPECT_EQ(FakeHook::calls, expected);

    // Read back from the data folder, because macros[0] alone would not show that the recording
    // was saved.
    MacroList stored;
    LoadMacros(data.path(), stored);
    EXPECT_EQ(stored[0]->event_count, 2);
}

TEST_F(RecordingTest, EventsStillQueuedAfterTheStopAreDropped)
{
    OpenWith({});
    Click("ms_1_macro_record_btn");
    Type(kVirtualA);
    Click("ms_1_macro_record_btn");
    // Stands for a message that was under way when the recording stopped; the count must stay at
    // the two events of the first key.
    Type(kVirtualB);
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(RecordingTest, ARecordingLeavesTheEditorAloneButForItsStop)
{
    OpenWith({{kA, kDown, 10}, {kA, kUp, 10}});
    const char* locked[] = {"ms_1_macro_list", "ms_1_macro_name_edit",
                            "ms_1_macro_clear_action_btn", "ms_1_macro_import_btn"};
    Click("ms_1_macro_record_btn");
    for (const char* name : locked)
        EXPECT_FALSE(Control(name).IsEnabled()) << name;
    // The record button keeps the focus: Space and arrows typed for the macro do nothing here.
    QTest::keyClick(&Widget("ms_1_macro_record_btn"), Qt::Key_Space);
    QTest::keyClick(&Widget("ms_1_macro_action_list"), Qt::Key_Up);
    EXPECT_TRUE(editor->recording());
    // Row 1 was selected when the macro was loaded, so an arrow key that got through would have
    // moved it to 0.
    EXPECT_EQ(SelectedRow(), 1);

    Click("ms_1_macro_record_btn");
    for (const char* name : locked)
        EXPECT_TRUE(Control(name).IsEnabled()) << name;
    // The same kind of typing works again after the stop, which shows that the lock was lifted.
    auto& name = *qobject_cast<QLineEdit*>(&Widget("ms_1_macro_name_edit"));
    QTest::keyClicks(&name, QStringLiteral("!"));
    EXPECT_EQ(name.text(), QStringLiteral("Rec!"));
}

TEST_F(RecordingTest, TheKeyEditTakesTheNextKeyOnlyWhileItHasTheFocus)
{
    OpenWith({{kA, kDown, 50}, {kA, kUp, 60}});
    SelectEvent(0);
    Click("ms_1_macro_action_edit_check");
    FakeHook::calls.clear();
    FocusIn("ms_1_macro_action_edit");
    // Taking a single key needs no mouse hook, so the mouse calls of a recording are absent.
    EXPECT_EQ(FakeHook::calls, (Calls{"installhook", "enablehook(1)"}));
    Hook(kVirtualB, 0);
    Hook(kVirtualB, 1);
    EXPECT_EQ(Control("ms_1_macro_action_edit").Text(), QStringLiteral("B"));
    EXPECT_EQ(Rows()[0].key, QStringLiteral("B"));
    // The key code alone is exchanged: action and delay stay, and the up message that followed has
    // not turned the event into an up.
    EXPECT_EQ(Stored()[0], (Step{kB, kDown, 50}));

    FakeHook::calls.clear();
    FocusOut("ms_1_macro_action_edit");
    EXPECT_EQ(FakeHook::calls, (Calls{"removehook", "enablehook(0)"}));
    EXPECT_FALSE(editor->hook_installed());
    Hook(0x43, 0);
    EXPECT_EQ(Stored()[0], (Step{kB, kDown, 50}));
}

class MacroExchangeTest : public testing::MacroEditorTest {};

TEST_F(MacroExchangeTest, ExportThenImportTwiceNumbersTheNameAndKeepsTheEvents)
{
    // Includes the largest delay the record can hold and a mouse code, so a loss in either field
    // would show after the round trip.
    const std::vector<Step> steps = {{kA, kDown, 1234}, {241, kDown, 65535}, {241, kUp, 10}};
    macros.push_back(std::make_unique<MacroRecord>(MacroWith(u"Burst", steps)));
    Open();
    SelectMacro(0);
    const auto file = data.path() / "burst.macro";
    // The same answer serves the export and both imports.
    file_dialogs.answer = file;
    Click("ms_1_macro_export_btn");
    EXPECT_EQ(file_dialogs.last_request.patterns,
              (QStringList{QStringLiteral("*.macro"), QStringLiteral("*.MACRO")}));
    EXPECT_EQ(file_dialogs.last_request.start_folder, data.path());
    EXPECT_EQ(file_dialogs.last_request.default_suffix, QStringLiteral("macro"));
    // The file is the bare record block, without header or trailer; the refused file in the next
    // test is one byte shorter.
    EXPECT_EQ(std::filesystem::file_size(file), 240u);
    EXPECT_EQ(testing::ReadBytes(file), testing::BytesOfBlock(*macros[0]));

    Click("ms_1_macro_import_btn");
    Click("ms_1_macro_import_btn");
    ASSERT_EQ(macros.size(), 3u);
    // "Burst" is taken by the original, so the first import gets _1 and the second, finding that
    // taken too, _2.
    EXPECT_EQ(macros[1]->name.text(), u"Burst_1");
    EXPECT_EQ(macros[2]->name.text(), u"Burst_2");
    EXPECT_EQ(StepsOf(*macros[2]), steps);
    EXPECT_EQ(editor->current_macro_index(), 2);
    EXPECT_EQ(Control("ms_1_macro_name_edit").Text(), QStringLiteral("Burst_2"));
    EXPECT_EQ(Rows().size(), 3u);
    MacroList stored;
    LoadMacros(data.path(), stored);
    EXPECT_EQ(stored.size(), 3u);
}

TEST_F(MacroExchangeTest, ARefusedFileIsReportedAndAddsNothing)
{
    Open();
    const auto file = data.path() / "odd.macro";
    MacroRecord wild = MacroWith(u"Wild", {});
    // One more than the 46 events a recording holds. The block has its full length, so the length
    // check passes and the count is what gets refused.
    wild.event_count = 47;
    const struct {
        const char* what;
        testing::Bytes bytes;
        const char16_t* message_key;
    } cases[] = {
        {"short", testing::Bytes(239, 0), u"macro_file_length_text"},
        {"event count", testing::BytesOfBlock(wild), u"macro_file_count_text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::WriteBytes(file, c.bytes);
        file_dialogs.answer = file;
        // Armed before the click, since the box is answered while the click is still running.
        AnswerMessageBox(true);
        Click("ms_1_macro_import_btn");
        EXPECT_EQ(message_shown, resources.GetText(c.message_key));
        EXPECT_TRUE(macros.empty());
        EXPECT_EQ(Control("ms_1_macro_list").ItemCount(), 0);
    }
}

TEST_F(MacroExchangeTest, AFailedExportIsReportedAndACancelledDialogChangesNothing)
{
    macros.push_back(std::make_unique<MacroRecord>(MacroWith(u"Burst", {})));
    Open();
    Click("ms_1_macro_export_btn"); // no current macro: no dialog
    EXPECT_EQ(file_dialogs.shown, 0);
    SelectMacro(0);
    // The folder "missing" does not exist, so the file cannot be created.
    file_dialogs.answer = data.path() / "missing" / "x.macro";
    AnswerMessageBox(true);
    Click("ms_1_macro_export_btn");
    EXPECT_EQ(message_shown, resources.GetText(u"macro_export_failed_text"));

    // An empty answer is a cancelled dialog; the import must leave the one macro as it is.
    file_dialogs.answer.reset();
    Click("ms_1_macro_import_btn");
    EXPECT_EQ(macros.size(), 1u);
}

} // namespace
} // namespace velmorant
