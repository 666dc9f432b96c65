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

    // The main window over the runtime folder's driver libraries, once the mouse is found.
    std::unique_ptr<CMainWnd> OpenWindow(velmorant::testing::VirtualMouseProcess& mouse)
    {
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
        EXPECT_TRUE(window->Create(resources, nullptr, QString(), ui::kWindowFrameless));
        EXPECT_TRUE(WaitFor([&] { return window->device_connected() == 1; }, true));
        return window;
    }

    velmorant::testing::TempFolder folder;

private:
    std::unique_ptr<ScopedEnvironment> mouse_socket_;
};

TEST_F(PageEditEndToEndTest, APollingRateChosenOnThePageReachesTheMouse)
{
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", {"--cable"});
    ASSERT_TRUE(mouse.running());
    auto window = OpenWindow(mouse);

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

TEST_F(PageEditEndToEndTest, AStageSwitchedOnAndMadeCurrentIsInTheMousesStageMask)
{
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", {"--cable"});
    ASSERT_TRUE(mouse.running());
    auto window = OpenWindow(mouse);

    window->FindControl(u"ms_1_check_dpi_enable_7")->SetChecked(true, ui::Notify::kYes);
    window->FindControl(u"ms_1_option_dpi_step_7")->SetChecked(true, ui::Notify::kYes);
    // Stages 1..7 on: mask 0x7F, bit 6 the seventh stage.
    EXPECT_TRUE(WaitFor(
        [&] {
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
