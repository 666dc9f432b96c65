// A termination signal shortly after a slider move, with the main window in-process against the
// virtual mouse: the edit still waiting on its deferral is in the store when the window is gone,
// and on the mouse whenever a transport was up.

#include "app/main_wnd.h"
#include "page/apply_ring.h"
#include "platform/termination_signals.h"
#include "profile/profile_store.h"
#include "protocol/light_power_report.h"
#include "tests/page/page_end_to_end.h"
#include "tests/support/file_bytes.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/skin_resources.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"
#include "ui/control.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using velmorant::testing::ScopedEnvironment;
using velmorant::testing::WaitFor;

// The mouse's "light_power" list: bytes 3..10 of the last light and power report it took.
std::string LightPowerOfMouse(const std::string& state)
{
    const std::string key = "\"light_power\": ";
    const std::size_t at = state.find(key);
    if (at == std::string::npos)
        return {};
    return state.substr(at + key.size(), state.find(']', at) - at - key.size() + 1);
}

std::string LightPowerOf(const ProfileData& profile)
{
    const LightPowerReport report = BuildLightPowerReport(profile);
    std::string list = "[";
    for (std::size_t i = 3; i <= 10; ++i)
        list += (i == 3 ? "" : ",") + std::to_string(report[i]);
    return list + "]";
}

struct ExitCase {
    const char* name;
    std::vector<std::string> wires;
    int signal;
    bool mouse_reached;
};

void PrintTo(const ExitCase& c, std::ostream* out)
{
    *out << c.name;
}

class ExitEndToEndTest : public velmorant::testing::ProgramSkinTest,
                         public ::testing::WithParamInterface<ExitCase> {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        RegisterApplyRing(resources);
    }
};

TEST_P(ExitEndToEndTest, AnEditStillDeferredIsSavedAndSentBeforeTheProgramEnds)
{
    const ExitCase& c = GetParam();
    velmorant::testing::TempFolder folder;
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", c.wires);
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
    // As the program's entry point has it: a termination signal ends it as Quit does.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, window.get(),
                     [&window] { window->Quit(); });
    ASSERT_TRUE(termination.Start());
    ASSERT_TRUE(window->Create(resources, nullptr, QString(), ui::kWindowFrameless));
    // Never painted: what waits for the first frame runs now.
    window->RunAfterFirstPaint();
    ProfileSession& session = window->page().session();
    // The start's full apply over, or no mouse to take it.
    ASSERT_TRUE(WaitFor(
        [&] { return c.mouse_reached ? !session.HasPending() : session.profile_count() == 1; },
        true));

    ui::Control* slider = window->FindControl(u"ms_1_slider_light_off");
    ASSERT_NE(slider, nullptr);
    const int moved_to = session.CurrentProfile().light_off_timer == 7 ? 8 : 7;
    slider->SetValue(moved_to, ui::Notify::kYes);
    const auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < soon)
        QCoreApplication::processEvents();
    ASSERT_EQ(std::raise(c.signal), 0);
    ASSERT_TRUE(WaitFor([&] { return !window->IsWindow(); }, true));
    window.reset();

    const auto bytes = velmorant::testing::ReadBytes(folder.path() / "Data" / "ms_1" / "pro.data");
    ASSERT_EQ(bytes.size(), kProfileHeadSize + kProfileDataSize);
    ProfileData stored;
    std::memcpy(&stored, bytes.data() + kProfileHeadSize, sizeof stored);
    EXPECT_EQ(stored.light_off_timer, moved_to);
    const std::string on_mouse = LightPowerOfMouse(mouse.Control({"state"}).output);
    EXPECT_EQ(on_mouse == LightPowerOf(stored), c.mouse_reached) << on_mouse;
}

INSTANTIATE_TEST_SUITE_P(Transports, ExitEndToEndTest,
                         ::testing::Values(ExitCase{"cable", {"--cable"}, SIGTERM, true},
                                           ExitCase{"receiver", {"--receiver"}, SIGHUP, true},
                                           ExitCase{"no_mouse", {}, SIGTERM, false}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace velmorant
