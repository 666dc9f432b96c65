// The profile list of the page inside the real main window: its rows, its commands with their
// dialogs, and what reaches the profile store and the apply.

#include "macro/macro_store.h"
#include "profile/profile_store.h"
#include "protocol/apply_reports.h"
#include "protocol/profile_session.h"
#include "tests/page/page_fixture.h"
#include "tests/support/answer_dialog.h"
#include "tests/support/file_bytes.h"
#include "tests/support/new_profile.h"
#include "ui/control.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using testing::AnswerMessageBox;
using testing::AnswerProfileName;
using testing::ClickButton;
using testing::WhenShown;
using Names = std::vector<std::u16string>;

// A case usually writes a store with UseStore(), acts through Click() or a selection, then
// compares three views of the result: the rows of the list, the session's current profile and the
// store read back from disk.
class ProfileListTest : public testing::PageTest {
protected:
    fs::path DataFolder() const { return folder.path() / "Data"; }

    // The page restarted on a store of these profiles.
    void UseStore(const Names& names, int current)
    {
        ProfileList profiles;
        // Each profile its own DPI stage, so that the reports of their applies tell them apart.
        for (const std::u16string& name : names) {
            profiles.push_back(testing::NamedProfile(name));
            // The size already counts the profile just added, so the first gets stage 0, the
            // second 1 and the third 2.
            profiles.back()->dpi_stage = static_cast<std::int32_t>(profiles.size()) - 1;
        }
        std::vector<std::uint8_t> head(kProfileHeadSize, 0);
        WriteCurrentIndex(head, current);
        // The store must be on disk before the page is told to load it. A failed ASSERT leaves
        // this helper only; the test that called it goes on, marked as failed.
        ASSERT_TRUE(SaveProfileStore(DataFolder(), profiles, head));
        page().LoadProfileList();
    }

    // Reads the names from the list control rather than from the session, so a list that was not
    // refreshed after a command shows up as a difference.
    Names Rows()
    {
        ui::Control& list = Control("ms_1_list_profile");
        Names rows;
        for (int i = 0; i < list.ItemCount(); ++i)
            rows.push_back(list.ItemText(i).toStdU16String());
        return rows;
    }

    // The names in the store on disk and its current_index.
    std::pair<Names, int> Stored()
    {
        // Loads the file into fresh objects, independent of what the page holds in memory.
        // Comparing the result with Rows() shows whether a command was saved as well as displayed.
        ProfileList profiles;
        std::vector<std::uint8_t> head;
        LoadProfileStore(DataFolder(), profiles, head, u"unused");
        Names names;
        for (const auto& profile : profiles)
            names.push_back(profile->profile_name.text());
        return {names, ReadCurrentIndex(head)};
    }

    void Click(const char* button)
    {
        // Answers to dialogs must be in place before this, since they open while the click is
        // handled. The control must be a QPushButton, because the cast is not checked.
        qobject_cast<QPushButton*>(&Control(button).widget())->click();
        Drain();
    }

    // Ends the apply thread, whose saves would otherwise race the stores the next case writes.
    void StopApplying() { page().Shutdown(); }

    // The reports sent last are those of a full apply of the profile.
    ::testing::AssertionResult EndsWithAFullApplyOf(const ProfileData& profile)
    {
        // The profile is passed as both the old and the new state; the final true asks for the
        // full set of reports even though the two do not differ.
        const std::vector<Report> expected = ReportsForApply(profile, profile, true);
        // The list of sent reports is shared with the code that records them, so the lock is held
        // for the whole comparison.
        const std::lock_guard lock(reports_mutex);
        // Without this check the unsigned subtraction below would wrap around. With 10 reports
        // sent and 4 expected, the comparison covers indexes 6 to 9 and ignores what went out
        // earlier.
        if (reports.size() < expected.size())
            return ::testing::AssertionFailure() << reports.size() << " reports sent";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Report& report = expected[i];
            const auto& sent = reports[reports.size() - expected.size() + i];
            // A report's buffer can be longer than what is sent, so its first `length` bytes alone
            // are compared.
            if (sent != std::vector<std::uint8_t>(report.bytes.begin(),
                                                  report.bytes.begin() + report.length))
                return ::testing::AssertionFailure() << "report " << i << " differs";
        }
        return ::testing::AssertionSuccess();
    }

    std::u16string CurrentName() { return page().session().CurrentProfile().profile_name.text(); }
    int SelectedRow() { return Control("ms_1_list_profile").SelectedIndex(); }
    QString Text(const char* key) { return resources.GetText(QString::fromLatin1(key)); }

    std::vector<QString> messages;
};

TEST_F(ProfileListTest, AnExportedProfileImportedTwiceComesBackNumberedAndOtherwiseTheSame)
{
    StopApplying();
    UseStore({u"Alpha"}, 0);
    // These edits are made in the session after the store was loaded, so the export has to take
    // the profile from memory; the file on disk still has the old values.
    page().session().Edit([](ProfileData& profile) {
        profile.dpi_stage = 3;
        profile.polling_rate = 2;
        profile.light_color = {1, 2, 3};
    });
    const ProfileData source = page().session().CurrentProfile();
    file_dialogs.answer = folder.path() / "alpha.pro";
    Click("ms_1_profile_export_btn");
    // The exported file is the profile's block byte for byte, with nothing added around it.
    EXPECT_EQ(testing::ReadBytes(*file_dialogs.answer), testing::BytesOfBlock(source));
    EXPECT_EQ(file_dialogs.last_request.filter_caption, QStringLiteral("Profile files"));
    EXPECT_EQ(file_dialogs.last_request.patterns,
              (QStringList{QStringLiteral("*.pro"), QStringLiteral("*.PRO")}));
    EXPECT_EQ(file_dialogs.last_request.default_suffix, QStringLiteral("pro"));
    EXPECT_EQ(file_dialogs.last_request.suggested_name, QStringLiteral("Alpha.pro"));

    // The dialog answer still points to the file just exported, so both clicks import it. "Alpha"
    // is taken, so the first copy becomes "Alpha_1"; then that is taken too and the second becomes
    // "Alpha_2".
    Click("ms_1_profile_import_btn");
    Click("ms_1_profile_import_btn");
    EXPECT_EQ(Rows(), (Names{u"Alpha", u"Alpha_1", u"Alpha_2"}));
    EXPECT_EQ(page().session().current_index(), 2);
    EXPECT_EQ(SelectedRow(), 2);
    // The name is the one permitted difference. Comparing whole blocks also covers settings that
    // this test does not set itself.
    ProfileData expected = source;
    expected.profile_name.set(u"Alpha_2");
    EXPECT_EQ(testing::BytesOfBlock(page().session().CurrentProfile()),
              testing::BytesOfBlock(expected));
    // The options are numbered from 1 and the stages from 0, so stage 3 is shown by step 4.
    EXPECT_TRUE(Control("ms_1_option_dpi_step_4").IsChecked()) << "the imported one is shown";
    EXPECT_EQ(Stored(), std::make_pair(Rows(), 2));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProfileListTest, ARefusedImportNamesTheFileAndChangesNothing)
{
    StopApplying();
    UseStore({u"Alpha"}, 0);
    struct Case {
        const char* file;
        std::size_t length;
    };
    // One file is far too short and the other a single byte too long, so a check for a minimum
    // size would not be enough. The second also has its extension in capitals.
    for (const Case test : {Case{"short.pro", 100}, Case{"long.PRO", kProfileDataSize + 1}}) {
        SCOPED_TRACE(test.file);
        messages.clear();
        file_dialogs.answer = folder.path() / test.file;
        testing::WriteBytes(*file_dialogs.answer, testing::Bytes(test.length, 0x41));
        // Set again for each case, as each import opens its own message box. The expected text
        // carries the bare file name, not its path.
        AnswerMessageBox(messages);
        Click("ms_1_profile_import_btn");
        EXPECT_EQ(messages, std::vector<QString>{
                                Text("import_fail_text").arg(QString::fromLatin1(test.file))});
        EXPECT_EQ(Rows(), Names{u"Alpha"});
        EXPECT_EQ(Stored(), std::make_pair(Names{u"Alpha"}, 0));
    }
    // An empty answer stands for a dialog closed without a choice. No message box is prepared,
    // because none is expected.
    file_dialogs.answer.reset();
    Click("ms_1_profile_import_btn");
    EXPECT_EQ(Rows(), Names{u"Alpha"}) << "a cancelled dialog changes nothing";
}

TEST_F(ProfileListTest, AFailedExportIsToldAndLeavesNoFileBehind)
{
    StopApplying();
    UseStore({u"Alpha"}, 0);
    const fs::path read_only = folder.path() / "read-only";
    fs::create_directories(read_only);
    // Reading and entering the folder stay possible, but no file can be created in it.
    fs::permissions(read_only, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path not_a_folder = folder.path() / "file";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the cases run. A path below a regular file can't be opened, whatever the user's rights.
    std::ofstream(not_a_folder) << "x";

    struct Case {
        const char* what;
        fs::path folder;
    };
    for (const Case& test : {Case{"read-only folder", read_only},
                             Case{"a file in place of the folder", not_a_folder}}) {
        SCOPED_TRACE(test.what);
        // The superuser may write despite the permission bits, so the export would succeed and the
        // case would fail for no fault of the page. access() asks whether the current user is
        // really held back.
        if (test.folder == read_only && access(read_only.c_str(), W_OK) == 0) {
            std::cout << "permissions do not bind this user (root): read-only case left out\n";
            continue;
        }
        messages.clear();
        file_dialogs.answer = test.folder / "out.pro";
        AnswerMessageBox(messages);
        Click("ms_1_profile_export_btn");
        EXPECT_EQ(messages, std::vector<QString>{Text("export_fail_text").arg(u"out.pro")});
        std::error_code error;
        // The overload with an error code reports a failed lookup through `error` instead of
        // throwing.
        EXPECT_FALSE(fs::exists(*file_dialogs.answer, error));
    }
    fs::permissions(read_only, fs::perms::owner_all);
    // Looks at the folder as a whole, so a partial file under some other name would be noticed
    // too.
    EXPECT_TRUE(fs::is_empty(read_only));
}

TEST_F(ProfileListTest, DeletingAsksAndSelectsTheRowThatTakesThePlaceOfTheDeletedOne)
{
    StopApplying();
    struct Case {
        int deleted;
        const char* answer;
        Names rows;
        int current;
    };
    // The current index stays where it was unless it would fall past the end. Deleting row 2 of
    // three leaves rows 0 and 1, so the current one becomes 1; deleting row 1 keeps index 1, which
    // is now "C". After a cancel everything stays.
    const Case cases[] = {
        {2, "btn_ok", {u"A", u"B"}, 1},
        {0, "btn_ok", {u"B", u"C"}, 0},
        {1, "btn_ok", {u"A", u"C"}, 1},
        {1, "btn_cancel", {u"A", u"B", u"C"}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.deleted) + " " + test.answer);
        // The delete button acts on the current profile, so the row to be deleted is made current
        // when the store is written.
        UseStore({u"A", u"B", u"C"}, test.deleted);
        messages.clear();
        AnswerMessageBox(messages, test.answer);
        Click("ms_1_profile_delete_btn");
        EXPECT_EQ(messages, std::vector<QString>{Text("delete_profile_text")});
        EXPECT_EQ(Rows(), test.rows);
        EXPECT_EQ(page().session().current_index(), test.current);
        EXPECT_EQ(SelectedRow(), test.current);
        EXPECT_EQ(CurrentName(), test.rows[static_cast<std::size_t>(test.current)]);
        EXPECT_EQ(Stored(), std::make_pair(test.rows, test.current));
    }
}

TEST_F(ProfileListTest, TheLastProfileIsNotDeleted)
{
    UseStore({u"Alone"}, 0);
    // The box expected here tells the user that this is the one profile left; the question asked
    // for an ordinary deletion does not appear, as the single message shows.
    AnswerMessageBox(messages);
    Click("ms_1_profile_delete_btn");
    EXPECT_EQ(messages, std::vector<QString>{Text("one_profile_text")});
    EXPECT_EQ(Rows(), Names{u"Alone"});
    EXPECT_EQ(page().session().profile_count(), 1U);
}

TEST_F(ProfileListTest, RestoringDefaultsFromEitherButtonKeepsTheName)
{
    StopApplying();
    struct Case {
        const char* button;
        const char* answer;
        bool restored;
    };
    const Case cases[] = {
        {"ms_1_profile_reset_btn", "btn_ok", true},
        {"ms_1_btn_reset", "btn_ok", true},
        {"ms_1_btn_reset", "btn_cancel", false},
    };
    // Built with the same name as the profile under test, so equal blocks mean both that the
    // settings are back to the defaults and that the name was kept.
    const auto defaults = testing::NamedProfile(u"Mine");
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.button) + " " + test.answer);
        UseStore({u"Mine"}, 0);
        page().session().Edit([](ProfileData& profile) { profile.dpi_stage = 5; });
        // Edit() changes the session's profile; the page is then told to show it, so that the
        // controls start from stage 5 and the later check of the option means something.
        page().ShowProfile();
        messages.clear();
        AnswerMessageBox(messages, test.answer);
        Click(test.button);
        EXPECT_EQ(messages, std::vector<QString>{Text("restore_text")});
        const ProfileData now = page().session().CurrentProfile();
        EXPECT_EQ(now.profile_name.text(), u"Mine");
        // Works in both directions: after "btn_ok" the blocks must be equal, and after
        // "btn_cancel" they must differ, because the edited stage 5 is still there.
        EXPECT_EQ(testing::BytesOfBlock(now) == testing::BytesOfBlock(*defaults), test.restored);
        // The default stage is 1, shown by step 2. After a cancel stage 5 remains, so this option
        // must be unchecked.
        EXPECT_EQ(Control("ms_1_option_dpi_step_2").IsChecked(), test.restored);
    }
}

TEST_F(ProfileListTest, RenamingRefusesTakenAndEmptyNamesAndStoresTheNewNameWithoutAnApply)
{
    UseStore({u"Alpha", u"Beta"}, 0);
    // Registered before the click on the rename button, as the dialog is answered while that click
    // is still being handled.
    WhenShown(QStringLiteral("profile_name_wnd"), [this](QWidget& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit_name"));
        // Names are compared without regard to case, and the profile's own name in other letters,
        // "ALPHA", is refused as well. The dialog stays open after each refusal, so the next name
        // goes into the same edit field.
        for (const char* refused : {"ALPHA", "beta", ""}) {
            edit->setText(QString::fromLatin1(refused));
            AnswerMessageBox(messages);
            ClickButton(dialog, "btn_ok");
        }
        edit->setText(QStringLiteral("Gamma"));
        ClickButton(dialog, "btn_ok");
    });
    Click("ms_1_profile_rename_btn");
    EXPECT_EQ(messages, (std::vector<QString>{Text("warn_name_2_text"), Text("warn_name_2_text"),
                                              Text("warn_name_1_text")}));
    EXPECT_EQ(Rows(), (Names{u"Gamma", u"Beta"}));
    EXPECT_EQ(CurrentName(), u"Gamma");
    EXPECT_EQ(Stored(), std::make_pair(Rows(), 0));
    FinishApplies();
    const ProfileData renamed = page().session().CurrentProfile();
    // The apply thread is left running in this test, since the count is the evidence: exactly one
    // full apply was sent, and a rename that applied the profile would have raised it.
    EXPECT_EQ(ReportCount(), ReportsForApply(renamed, renamed, true).size())
        << "nothing beyond the apply of the loaded store";
}

TEST_F(ProfileListTest, AnAddedProfileHasTheDefaultsAndBecomesCurrentWithAFullApply)
{
    UseStore({u"Alpha"}, 0);
    // A name is typed but the dialog is cancelled, so no row may appear.
    AnswerProfileName(QStringLiteral("Ignored"), "btn_cancel");
    Click("ms_1_profile_add_btn");
    EXPECT_EQ(Rows(), Names{u"Alpha"});

    // Moves the current profile away from the defaults. Were the new profile copied from it, stage
    // 5 would turn up in "Beta" and the comparison with a fresh profile would fail.
    page().session().Edit([](ProfileData& profile) { profile.dpi_stage = 5; });
    AnswerProfileName(QStringLiteral("Beta"));
    Click("ms_1_profile_add_btn");
    EXPECT_EQ(Rows(), (Names{u"Alpha", u"Beta"}));
    EXPECT_EQ(SelectedRow(), 1);
    const ProfileData added = page().session().CurrentProfile();
    EXPECT_EQ(testing::BytesOfBlock(added), testing::BytesOfBlock(*testing::NamedProfile(u"Beta")));
    EXPECT_EQ(Stored(), std::make_pair(Rows(), 1));
    FinishApplies();
    // Checks the end of what was sent, since the apply of the store loaded at the start may come
    // before it.
    EXPECT_TRUE(EndsWithAFullApplyOf(added));
}

// The list notifies of no selection of its own at start, so the first choice of the user's
// already switches; a notification without a row changes nothing.
TEST_F(ProfileListTest, TheFirstRowChosenAfterStartBecomesCurrentWithAFullApply)
{
    UseStore({u"A", u"B", u"C"}, 0);
    // Index -1 means no row; the notification is sent all the same, and the current profile must
    // stay at 0.
    Control("ms_1_list_profile").Select(-1, ui::Notify::kYes);
    EXPECT_EQ(page().session().current_index(), 0);

    // Row 2 has stage 2 from UseStore() while the profile loaded first has stage 0, so an apply of
    // the wrong one would not match the reports expected below.
    Control("ms_1_list_profile").Select(2, ui::Notify::kYes);
    Drain();
    EXPECT_EQ(page().session().current_index(), 2);
    EXPECT_EQ(CurrentName(), u"C");
    EXPECT_EQ(Stored().second, 2);
    const ProfileData chosen = page().session().CurrentProfile();
    FinishApplies();
    EXPECT_TRUE(EndsWithAFullApplyOf(chosen));
}

} // namespace
} // namespace velmorant
