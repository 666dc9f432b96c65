// An edit on the page reaches the virtual mouse: the main window in-process, so that the test
// can click, with the real skin against the virtual mouse's socket.

#include "app/main_wnd.h"
#include "page/apply_ring.h"
#include "protocol/profile_session.h"
#include "tests/page/page_end_to_end.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/skin_resources.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"
#include "ui/control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using velmorant::testing::ScopedEnvironment;
using velmorant::testing::WaitFor;

class PageEditEndToEndTest : public velmorant::testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        RegisterApplyRing(resources);
    }
};

TEST_F(PageEditEndToEndTest, APollingRateChosenOnThePageReachesTheMouse)
{
    velmorant::testing::TempFolder folder;
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", {"--cable"});
    ASSERT_TRUE(mouse.running());
    const ScopedEnvironment mouse_socket("VELMORANT_VIRTUAL_MOUSE", mouse.socket().string());
    const fs::path runtime = velmorant::testing::RuntimeFolder();
    auto window = std::make_unique<CMainWnd>(MainWndOptions{
        .exe_folder = runtime,
        .page = {.exe_folder = runtime,
                 .data_folder = folder.path() / "Data",
                 .ble_mouse_present = [] { return false; }},
        .watch_devices = false,
    });
    ASSERT_TRUE(window->Create(resources, nullptr, QString(), ui::kWindowFrameless));
    ASSERT_TRUE(WaitFor([&] { return window->device_connected() == 1; }, true));

    // The fourth option is 125 Hz, polling code 1; the default profile has 1000 Hz.
    const std::string polling_code_1 = "\"polling_code\": 1,";
    EXPECT_EQ(mouse.Control({"state"}).output.find(polling_code_1), std::string::npos);
    window->FindControl(u"ms_1_btn_prate_4")->SetChecked(true, ui::Notify::kYes);
    EXPECT_EQ(window->page().session().CurrentProfile().polling_rate, 3);
    EXPECT_TRUE(WaitFor(
        [&] {
            return !window->page().session().full_apply()
                   && mouse.Control({"state"}).output.find(polling_code_1) != std::string::npos;
        },
        true));
    window.reset();
}

} // namespace
} // namespace velmorant
