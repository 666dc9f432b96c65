// An edit on the page reaches the virtual mouse: the main window in-process, so that the test
// can click, with the real skin against the virtual mouse's socket.

#include "app/main_wnd.h"
#include "macro/macro_store.h"
#include "page/apply_ring.h"
#include "page/battery_widgets.h"
#include "profile/button_function.h"
#include "profile/profile_store.h"
#include "protocol/profile_session.h"
#include "tests/page/button_menu_user.h"
#include "tests/page/page_end_to_end.h"
#include "tests/support/fake_hook.h"
#include "tests/support/file_bytes.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/skin_resources.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"
#include "ui/control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using velmorant::testing::ScopedEnvironment;
using velmorant::testing::WaitFor;

// Drives the main window's own controls and checks that each edit arrives in a virtual mouse
// process, read back through its state command. A test starts the mouse, opens the window on it,
// changes controls, then polls the state text until the edit shows. Window and test share one
// thread, so each wait on the window also has to process its events. The shortcut and macro test
// also reads the profile file and opens a second window on the same data folder, which works
// because the folder belongs to the fixture and outlives both windows.
class PageEditEndToEndTest : public velmorant::testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        RegisterApplyRing(resources);
        RegisterBatteryWidgets(resources);
    }

    // The main window over the runtime folder's driver libraries, once the mouse is found.
    std::unique_ptr<CMainWnd> OpenWindow(velmorant::testing::VirtualMouseProcess& mouse)
    {
        // The old setting goes first: its end unsets the variable.
        mouse_socket_.reset();
        // Set before the window is built and kept until the next opening or the end of the
        // fixture, so the variable covers the window's whole life.
        mouse_socket_ = std::make_unique<ScopedEnvironment>("VELMORANT_VIRTUAL_MOUSE",
                                                            mouse.socket().string());
        const fs::path runtime = velmorant::testing::RuntimeFolder();
        auto window = std::make_unique<CMainWnd>(MainWndOptions{
            .exe_folder = runtime,
            .page = {.exe_folder = runtime,
                     .data_folder = folder.path() / "Data",
                     .ble_mouse_present = [] { return false; }},
            .watch_devices = false,
        });
        // EXPECT rather than ASSERT, because a fatal assertion returns void and this function
        // returns the window. After a failure the test goes on with the window as it is.
        EXPECT_TRUE(window->Create(resources, nullptr, QString(), ui::kWindowFrameless));
        // Never painted: what waits for the first frame runs now.
        window->RunAfterFirstPaint();
        EXPECT_TRUE(WaitFor([&] { return window->device_connected() == 1; }, true));
        return window;
    }

    velmorant::testing::TempFolder folder;

private:
    std::unique_ptr<ScopedEnvironment> mouse_socket_;
};

// The first profile of the store as the program last wrote it.
std::optional<ProfileData> StoredProfile(const fs::path& data_folder)
{
    const auto bytes = velmorant::testing::ReadBytes(ProfileStorePath(data_folder));
    // A missing, empty or half-written file gives no profile, so callers can poll while the
    // program is still saving. Bytes beyond the first profile are allowed and ignored.
    if (bytes.size() < kProfileHeadSize + kProfileDataSize)
        return std::nullopt;
    ProfileData profile;
    std::memcpy(&profile, bytes.data() + kProfileHeadSize, sizeof profile);
    return profile;
}

class ButtonEndToEndTest : public PageEditEndToEndTest,
                           public ::testing::WithParamInterface<const char*> {};

// A shortcut and a macro chosen on the page reach the mouse, are stored, and are shown again by
// the next start.
TEST_P(ButtonEndToEndTest, AShortcutAndAMacroReachTheMouseAndOutliveARestart)
{
    using velmorant::testing::ButtonMenuUser;
    const fs::path data = folder.path() / "Data";
    MacroList macros;
    // Saved before the window opens, so that the macro is already there to be picked as row 0 of
    // the dialog's list. Its two events press and release 0x04, the USB HID usage of the A key.
    macros.push_back(std::make_unique<MacroRecord>());
    macros[0]->name.set(u"Combo");
    macros[0]->event_count = 2;
    macros[0]->events[0] = {0x04, kMacroPressed, 100};
    macros[0]->events[1] = {0x04, kMacroReleased, 0};
    ASSERT_TRUE(SaveMacros(data, macros));
    // Declared before the window and kept across both openings, so the second window meets the
    // same mouse process.
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", {GetParam()});
    ASSERT_TRUE(mouse.running());

    auto window = OpenWindow(mouse);
    velmorant::testing::FakeHook::InstallInto(window->hook_library().table());
    // Bound to this first window by reference, so it must not be used once the window is reset
    // below.
    ButtonMenuUser user(*window);
    user.Choose(3, "ms_1_shortcut", "shortcut_wnd", [](QWidget& dialog) {
        ButtonMenuUser::Click(dialog, "check_flag_1");
        ButtonMenuUser::Click(dialog, "check_flag_2");
        dialog.findChild<QWidget*>(QStringLiteral("edit_key"))->setFocus();
        // The key goes in as 0x41, the virtual-key code of A, and is expected in the store as HID
        // usage 0x04. Events are processed before OK is clicked so that the posted key is taken
        // while the dialog is still open.
        velmorant::testing::FakeHook::Post(0x41, 0);
        QCoreApplication::processEvents();
        ButtonMenuUser::Click(dialog, "btn_ok");
    });
    user.Choose(5, "ms_1_select_macro", "select_macro_wnd", [](QWidget& dialog) {
        ButtonMenuUser::ClickRow(dialog, "list_macro", 0);
        ButtonMenuUser::Click(dialog, "btn_ok");
    });

    // Entry 2 is Ctrl+Shift+A (11 03 04), entry 4 the macro of button 5 (12 00 05), whose two
    // steps are the units 0B 04 and 81 04.
    const std::string triples = "[[2,0,0],[3,0,0],[17,3,4],[13,0,0],[18,0,5],";
    const std::string units = "\"units\": [[11,4],[129,4]]";
    EXPECT_TRUE(WaitFor(
        [&] {
            // Both searches use one answer, so the button entries and the macro units must be
            // present at the same moment.
            const std::string state = mouse.Control({"state"}).output;
            return state.find(triples) != std::string::npos &&
                   state.find(units) != std::string::npos;
        },
        true))
        << mouse.Control({"state"}).output;
    // Fatal on failure, since the optional is dereferenced right after. The store is polled
    // separately because the mouse having the edit does not show that the file has it.
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::optional<ProfileData> stored = StoredProfile(data);
            return stored && stored->buttons[4].function_code == Code(ButtonFunction::Macro);
        },
        true));
    const ProfileData stored = *StoredProfile(data);
    // The array counts from zero: button 3 is entry 2 and button 5 is entry 4.
    EXPECT_EQ(stored.buttons[2].function_code, Code(ButtonFunction::Shortcut));
    EXPECT_EQ(stored.buttons[2].shortcut_modifiers, kModifierCtrl | kModifierShift);
    EXPECT_EQ(stored.buttons[2].shortcut_key, 0x04);
    EXPECT_EQ(stored.buttons[4].macro_name.text(), u"Combo");
    // The first window must be gone before the second opens. Assigning directly would build the
    // new one while the old still lived, and the labels below should come from what was stored.
    window.reset();

    window = OpenWindow(mouse);
    EXPECT_EQ(window->FindControl(u"ms_1_btn_key_3")->Text(), QStringLiteral("Ctrl+Shift+A"));
    EXPECT_EQ(window->FindControl(u"ms_1_btn_key_5")->Text(),
              resources.GetText(u"assign_macro_text") + QStringLiteral("Combo"));
    window.reset();
}

INSTANTIATE_TEST_SUITE_P(Wires, ButtonEndToEndTest, ::testing::Values("--cable", "--receiver"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Skips the two dashes, giving "cable" and "receiver", since test
                             // names may not contain dashes.
                             return std::string(info.param + 2);
                         });

TEST_F(PageEditEndToEndTest, APollingRateChosenOnThePageReachesTheMouse)
{
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", {"--cable"});
    ASSERT_TRUE(mouse.running());
    auto window = OpenWindow(mouse);

    // The fourth option is 125 Hz, polling code 1; the default profile has 1000 Hz.
    const std::string polling_code_1 = "\"polling_code\": 1,";
    // The code must be absent beforehand, or finding it later would prove nothing about the click.
    // The comma in the pattern keeps 1 from matching a longer number such as 10.
    EXPECT_EQ(mouse.Control({"state"}).output.find(polling_code_1), std::string::npos);
    window->FindControl(u"ms_1_btn_prate_4")->SetChecked(true, ui::Notify::kYes);
    // The profile holds the option's zero-based position, 3 for the fourth option, while the mouse
    // reports polling code 1.
    EXPECT_EQ(window->page().session().CurrentProfile().polling_rate, 3);
    EXPECT_TRUE(WaitFor(
        [&] {
            return !window->page().session().full_apply() &&
                   mouse.Control({"state"}).output.find(polling_code_1) != std::string::npos;
        },
        true));
    window.reset();
}

TEST_F(PageEditEndToEndTest, AStageSwitchedOnAndMadeCurrentIsInTheMousesStageMask)
{
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", {"--cable"});
    ASSERT_TRUE(mouse.running());
    auto window = OpenWindow(mouse);

    // Only stage 7 is switched on here, so the expected mask relies on a fresh profile having
    // stages 1 to 6 on already.
    window->FindControl(u"ms_1_check_dpi_enable_7")->SetChecked(true, ui::Notify::kYes);
    window->FindControl(u"ms_1_option_dpi_step_7")->SetChecked(true, ui::Notify::kYes);
    // Stages 1..7 on: mask 0x7F, bit 6 the seventh stage.
    EXPECT_TRUE(WaitFor(
        [&] {
            // The current stage is reported counting from one, so the seventh stage reads 7
            // although its mask bit is 6.
            const std::string state = mouse.Control({"state"}).output;
            return state.find("\"stage_mask\": 127,") != std::string::npos &&
                   state.find("\"current_stage\": 7,") != std::string::npos;
        },
        true))
        << mouse.Control({"state"}).output;
    window.reset();
}

} // namespace
} // namespace velmorant
