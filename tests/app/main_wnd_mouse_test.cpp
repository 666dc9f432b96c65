/*
 * Runs the main window against a virtual mouse on a cable through one session: finding the mouse,
 * a full apply, and a DPI change made on the mouse itself. The fixture starts the mouse first and
 * puts its socket in an environment variable before it creates the window. Results come
 * asynchronously, so the test runs the event loop until a state is reached and reads the mouse's
 * log for what was written by cable.
 */
#include "app/main_wnd.h"

#include "abi/messages.h"
#include "profile/dpi_step.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/skin_resources.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"
#include "ui/control.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace velmorant {
namespace {

namespace fs = std::filesystem;

// Runs the UI thread until the condition holds; false when it did not within the time.
bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the clock, so one that already holds succeeds without running
    // an event. The sleep keeps the wait from spinning.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Counts the log lines that start with "cable "; rfind from position 0 can match only there. A log
// that does not exist yet counts as 0, so this can be polled from the beginning.
int LoggedCableWrites(const fs::path& log)
{
    std::ifstream file(log);
    int writes = 0;
    for (std::string line; std::getline(file, line);)
        writes += line.rfind("cable ", 0) == 0;
    return writes;
}

class MainWindowMouseTest : public testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        mouse = std::make_unique<velmorant::testing::VirtualMouseProcess>(
            folder.path() / "mouse.sock",
            std::vector<std::string>{"--cable", "--log", Log().string()});
        ASSERT_TRUE(mouse->running());
        setenv("VELMORANT_VIRTUAL_MOUSE", mouse->socket().c_str(), 1);
        window = std::make_unique<CMainWnd>(MainWndOptions{
            .exe_folder = velmorant::testing::RuntimeFolder(),
            .page = {.exe_folder = velmorant::testing::RuntimeFolder(),
                     .data_folder = folder.path() / "Data",
                     .ble_mouse_present = [] { return false; }},
            .watch_devices = false,
        });
        // Left hidden: painting the skin would bring Qt's image threads in, which this test is
        // not about.
        ASSERT_TRUE(window->Create(resources, nullptr, QString(), ui::kWindowFrameless));
    }
    void TearDown() override
    {
        // The window goes first, while the mouse process it is connected to still runs.
        window.reset();
        unsetenv("VELMORANT_VIRTUAL_MOUSE");
        mouse.reset();
        ProgramSkinTest::TearDown();
    }

    fs::path Log() const { return folder.path() / "mouse.log"; }

    // Declared first so that it is destroyed last: the socket, the log and the data folder lie in
    // it.
    velmorant::testing::TempFolder folder;
    std::unique_ptr<velmorant::testing::VirtualMouseProcess> mouse;
    std::unique_ptr<CMainWnd> window;
};

TEST_F(MainWindowMouseTest, FindsTheMouseAfterTheFirstFrameAppliesAndShowsADpiChangeMadeOnIt)
{
    // The first frame: the settings, nothing claimed of the mouse, no library loaded yet.
    EXPECT_EQ(window->FindControl(u"device_tab_switch")->SelectedIndex(), 0);
    EXPECT_FALSE(window->FindControl(u"ms_1_wired")->IsVisible());
    EXPECT_FALSE(window->FindControl(u"ms_1_sleep_label")->IsVisible());
    EXPECT_FALSE(window->page().link().started());
    EXPECT_FALSE(window->hook_library().IsLoaded());
    // The window is left hidden, so the test itself makes the call that follows a first paint.
    window->RunAfterFirstPaint();
    EXPECT_TRUE(window->hook_library().IsLoaded());

    ASSERT_TRUE(ProcessEventsUntil([this] { return window->device_connected() == 1; }));
    EXPECT_TRUE(window->FindControl(u"ms_1_wired")->IsVisible());
    EXPECT_FALSE(window->FindControl(u"ms_1_sleep_label")->IsVisible());
    // The cable charges the mouse: "Charging", with its level once the mouse has told one.
    ui::Control* power_label = window->FindControl(u"ms_1_label_power");
    if (power_label->IsLanguageTextMode())
        EXPECT_EQ(power_label->Text(), QStringLiteral("charging_text"));
    else
        EXPECT_EQ(power_label->Text(), resources.GetText(u"level_charging_text").arg(100));

    // The start asks for a full apply; the request goes over to the apply thread.
    window->SendMessage(MSG_APPLY_REQUEST);
    // Both are needed: a line in the log shows only that writing began, the cleared flag that the
    // session has no full apply pending.
    ASSERT_TRUE(ProcessEventsUntil(
        [this] { return !window->page().session().full_apply() && LoggedCableWrites(Log()) > 0; }));

    // Step 3 on the mouse is index 2 in the profile and in dpi_x, while the option's name counts
    // from 1 again: ms_1_option_dpi_step_3.
    ASSERT_EQ(mouse->Control({"press-dpi", "3"}).exit_code, 0);
    ASSERT_TRUE(ProcessEventsUntil([this] { return window->dpi_indicator() != nullptr; }));
    const ProfileData profile = window->page().session().CurrentProfile();
    EXPECT_EQ(profile.dpi_stage, 2);
    EXPECT_EQ(window->dpi_indicator()->text,
              QStringLiteral("DPI :%1").arg(DpiFromStepValue(profile.dpi_x[2])));
    EXPECT_TRUE(window->FindControl(u"ms_1_option_dpi_step_3")->IsChecked());
}

} // namespace
} // namespace velmorant
