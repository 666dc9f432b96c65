// The profile list against the virtual mouse and across a restart of the program: a profile
// chosen in the list reaches the mouse whole, and changes made with no mouse are still there
// when the program itself starts again.

#include "app/main_wnd.h"
#include "page/apply_ring.h"
#include "profile/profile_file.h"
#include "profile/profile_store.h"
#include "protocol/profile_session.h"
#include "tests/page/page_end_to_end.h"
#include "tests/support/answer_dialog.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/new_profile.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"
#include "ui/control.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using velmorant::testing::ScopedEnvironment;
using velmorant::testing::WaitFor;
using Lines = std::vector<std::string>;

// The reports the mouse logged by cable, in the form velmorantctl prints them.
Lines CableWrites(const fs::path& log)
{
    Lines writes;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) {
        // The prefix must stand at the very start of the line, and its six characters are cut off,
        // so "cable X" is kept as "X". A log that can't be opened gives an empty list, not an
        // error.
        if (line.rfind("cable ", 0) == 0)
            writes.push_back(line.substr(6));
    }
    return writes;
}

// Takes the expected lines from velmorantctl, run to its end on the profile file, so the wanted
// reports are not written out by hand in the test.
Lines FullApplyByCable(const fs::path& profile_file)
{
    const auto printed = velmorant::testing::RunToEnd(
        {(velmorant::testing::RuntimeFolder() / "velmorantctl").string(), "reports", "--wire",
         "cable", profile_file.string()});
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value;
    // a failed run is recorded and the caller still gets whatever was printed.
    EXPECT_EQ(printed.exit_code, 0);
    Lines lines;
    std::istringstream text(printed.output);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// Fixed values in three settings mark the profile. The stage of 3 also matters to the restart
// test, which waits for a different stage to appear in the store.
std::unique_ptr<ProfileData> Distinct(std::u16string_view name)
{
    auto profile = velmorant::testing::NamedProfile(name);
    profile->dpi_stage = 3;
    profile->polling_rate = 2;
    profile->light_color = {9, 8, 7};
    return profile;
}

// Each window gets a pointer to the fixture's file_dialogs, so it must not outlive the fixture;
// the tests ensure this by keeping the window in a local variable.
class ProfileListEndToEndTest : public velmorant::testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        RegisterApplyRing(resources);
    }

    // The program's folder and the data folder are passed separately, so a test can run on the
    // shared runtime folder and still store its profiles in a temporary one.
    std::unique_ptr<CMainWnd> StartWindow(const fs::path& exe_folder, const fs::path& data)
    {
        auto window = std::make_unique<CMainWnd>(MainWndOptions{
            .exe_folder = exe_folder,
            .page = {.exe_folder = exe_folder,
                     .data_folder = data,
                     .ble_mouse_present = [] { return false; },
                     .file_dialogs = &file_dialogs},
            .watch_devices = false,
        });
        EXPECT_TRUE(window->Create(resources, nullptr, QString(), ui::kWindowFrameless));
        // Never painted: what waits for the first frame runs now.
        window->RunAfterFirstPaint();
        return window;
    }

    static void Click(CMainWnd& window, const char* button)
    {
        // The button must exist and be a QPushButton, as neither the lookup nor the cast is
        // checked. click() emits the signal directly, so any file dialog answer has to be set
        // before this call.
        qobject_cast<QPushButton*>(&window.FindControl(QString::fromLatin1(button))->widget())
            ->click();
    }

    // Asks for both a connected mouse and no full apply still pending in the session, so that a
    // wait on it covers the apply started by a choice in the list.
    static bool Applied(CMainWnd& window)
    {
        return window.device_connected() == 1 && !window.page().session().full_apply();
    }

    velmorant::testing::TempFolder folder;
    velmorant::testing::FakeFileDialogs file_dialogs;
};

TEST_F(ProfileListEndToEndTest, AProfileChosenInTheListReachesTheMouseWhole)
{
    ProfileList profiles;
    profiles.push_back(velmorant::testing::NamedProfile(u"First"));
    profiles.push_back(Distinct(u"Second"));
    ASSERT_TRUE(SaveProfileStore(folder.path() / "Data", profiles,
                                 std::vector<std::uint8_t>(kProfileHeadSize, 0)));
    const fs::path log = folder.path() / "mouse.log";
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock",
                                                  {"--cable", "--log", log.string()});
    ASSERT_TRUE(mouse.running());
    // Set before the window is created, so that it looks for the virtual mouse. Being declared
    // after the mouse, the variable is also restored before the mouse process is ended.
    const ScopedEnvironment mouse_socket("VELMORANT_VIRTUAL_MOUSE", mouse.socket().string());
    auto window = StartWindow(velmorant::testing::RuntimeFolder(), folder.path() / "Data");
    // The mouse has to be connected before the row is chosen, so that the choice itself is what
    // sends the apply under test.
    ASSERT_TRUE(WaitFor([&] { return window->device_connected() == 1; }, true));

    // Row 1 is "Second", whose settings were set apart by Distinct(). Notify::kYes makes the page
    // handle the selection as a choice of the user.
    window->FindControl(u"ms_1_list_profile")->Select(1, ui::Notify::kYes);
    ASSERT_TRUE(WaitFor([&] { return Applied(*window); }, true));
    // The page exports the profile it now holds, and that file is later fed to velmorantctl. The
    // expected reports thus come from what the page has as current, not from the profile built
    // above.
    file_dialogs.answer = folder.path() / "second.pro";
    Click(*window, "ms_1_profile_export_btn");
    // The window goes before the log is read, so the comparison is not made while it may still be
    // sending.
    window.reset();

    // Whatever went out before the choice comes first; the choice's apply ends the log.
    const Lines expected = FullApplyByCable(*file_dialogs.answer);
    const Lines writes = CableWrites(log);
    // Guards the iterator arithmetic below: with fewer writes than expected lines the start would
    // lie before the beginning. With 12 writes and 9 expected lines, the comparison starts at
    // index 3.
    ASSERT_GE(writes.size(), expected.size());
    EXPECT_EQ(Lines(writes.end() - static_cast<std::ptrdiff_t>(expected.size()), writes.end()),
              expected);
}

TEST_F(ProfileListEndToEndTest, ChangesMadeWithNoMouseAreThereWhenTheProgramStartsAgain)
{
    // A private copy of the runtime folder lets the window here and the program started later
    // share one Data folder without touching the real one.
    const fs::path bin = velmorant::testing::CopyRuntimeFolder(folder.path());
    const fs::path imported = folder.path() / "imported.pro";
    ASSERT_TRUE(WriteProfileFile(imported, *Distinct(u"Imported")));
    {
        // Nothing is started at this socket path, so the window finds no mouse. The block ends
        // both the window and this setting before the program is started.
        const ScopedEnvironment no_mouse("VELMORANT_VIRTUAL_MOUSE",
                                         (folder.path() / "no-mouse.sock").string());
        auto window = StartWindow(bin, bin / "Data");
        ASSERT_EQ(window->device_connected(), 0);
        file_dialogs.answer = imported;
        Click(*window, "ms_1_profile_import_btn");
        // The answer is prepared before the click, because the dialog opens while the click is
        // being handled.
        velmorant::testing::AnswerProfileName(QStringLiteral("Added"));
        Click(*window, "ms_1_profile_add_btn");
        // Row 0 is the profile that was there before the import and the addition. Deleting it
        // moves "Imported" to row 0, which is the index expected in the store at the end.
        window->FindControl(u"ms_1_list_profile")->Select(0, ui::Notify::kYes);
        std::vector<QString> messages;
        velmorant::testing::AnswerMessageBox(messages);
        Click(*window, "ms_1_profile_delete_btn");
        ASSERT_EQ(window->page().session().ProfileNames(),
                  (std::vector<std::u16string>{u"Imported", u"Added"}));
    }

    // The program itself, from the same folder, against the mouse: a DPI stage pressed on the
    // mouse is recorded in the current profile and stored with the whole list it found.
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", {"--cable"});
    ASSERT_TRUE(mouse.running());
    const ScopedEnvironment mouse_socket("VELMORANT_VIRTUAL_MOUSE", mouse.socket().string());
    // The process id in the name keeps this program apart from another copy that may be running on
    // the same machine.
    const ScopedEnvironment instance("VELMORANT_INSTANCE_NAME",
                                     "velmorant-profile-list-" + std::to_string(getpid()));
    const ScopedEnvironment platform("QT_QPA_PLATFORM", "offscreen");
    velmorant::testing::ChildProcess program({(bin / "velmorant").string()});
    ASSERT_TRUE(program.started());
    ProfileList stored;
    std::vector<std::uint8_t> head;
    // The press is lost while the program has not opened the mouse yet: press until it lands.
    EXPECT_TRUE(WaitFor([&] {
        // The mouse counts stages from 1 and the profile from 0, so pressing 3 is stored as 2.
        // "Imported" came with stage 3, so a stored 2 can't be left over from the import.
        mouse.Control({"press-dpi", "3"});
        // Both the list and the head are loaded afresh on each try; the checks after the wait use
        // what the last try read.
        stored.clear();
        LoadProfileStore(bin / "Data", stored, head, u"unused");
        return stored.size() == 2 && stored[0]->dpi_stage == 2;
    }));
    EXPECT_EQ(program.Stop(), 0);
    // ASSERT stops the test here if the wait ran out, before the two elements are indexed.
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[0]->profile_name.text(), u"Imported");
    EXPECT_EQ(stored[1]->profile_name.text(), u"Added");
    EXPECT_EQ(ReadCurrentIndex(head), 0);
}

} // namespace
} // namespace velmorant
