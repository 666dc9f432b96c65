// The program and the main window against the virtual mouse: what the mouse does reaches the
// profile file and the screen, what the page does reaches the mouse.

#include "app/main_wnd.h"
#include "page/apply_ring.h"
#include "profile/profile_data.h"
#include "profile/profile_store.h"
#include "tests/dialogs/skin_resources.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"
#include "ui/control.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Well above a full apply by cable (about 2.5 s of pauses) under the sanitizers.
constexpr auto kPatience = std::chrono::seconds(30);

bool WaitFor(const std::function<bool()>& condition, bool run_ui_thread = false)
{
    const auto deadline = Clock::now() + kPatience;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        if (run_ui_thread)
            QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(run_ui_thread ? 5 : 100));
    }
    return true;
}

std::string FileText(const fs::path& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The one profile of a store written by the program, once the file has its full length.
std::optional<ProfileData> StoredProfile(const fs::path& file)
{
    std::error_code error;
    if (fs::file_size(file, error) != kProfileHeadSize + kProfileDataSize || error)
        return std::nullopt;
    const auto bytes = velmorant::testing::ReadBytes(file);
    if (bytes.size() != kProfileHeadSize + kProfileDataSize)
        return std::nullopt;
    ProfileData profile;
    std::memcpy(&profile, bytes.data() + kProfileHeadSize, sizeof profile);
    return profile;
}

// A copy of the runtime folder, so that the program's data folder beside it starts empty.
fs::path CopyRuntimeFolder(const fs::path& into)
{
    const fs::path bin = into / "bin";
    fs::create_directories(bin);
    const fs::path runtime = velmorant::testing::RuntimeFolder();
    fs::copy(runtime / "velmorant", bin / "velmorant");
    fs::copy(runtime / "res", bin / "res", fs::copy_options::recursive);
    for (const fs::directory_entry& entry : fs::directory_iterator(runtime)) {
        if (entry.path().extension() == ".so")
            fs::copy(entry.path(), bin / entry.path().filename());
    }
    return bin;
}

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { unsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
};

class ProgramEndToEndTest : public velmorant::testing::ProgramSkinTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(ProgramEndToEndTest, FirstStartWritesAFreshStoreAndRecordsADpiStagePressedOnTheMouse)
{
    velmorant::testing::TempFolder folder;
    const fs::path bin = CopyRuntimeFolder(folder.path());
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", {GetParam()});
    ASSERT_TRUE(mouse.running());

    const ScopedEnvironment mouse_socket("VELMORANT_VIRTUAL_MOUSE", mouse.socket().string());
    const ScopedEnvironment instance("VELMORANT_INSTANCE_NAME",
                                     "velmorant-end-to-end-" + std::to_string(getpid()));
    const ScopedEnvironment platform("QT_QPA_PLATFORM", "offscreen");
    const ScopedEnvironment logging("QT_LOGGING_RULES", "velmorant.app.debug=true");
    const fs::path program_log = folder.path() / "program.log";
    // The shell only redirects the program's diagnostics; the paths go in as arguments.
    velmorant::testing::ChildProcess program(
        {"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", (bin / "velmorant").string(),
         program_log.string()});
    ASSERT_TRUE(program.started());

    const fs::path store = bin / "Data" / "ms_1" / "pro.data";
    std::optional<ProfileData> profile;
    ASSERT_TRUE(WaitFor([&] { return (profile = StoredProfile(store)).has_value(); }));
    const auto bytes = velmorant::testing::ReadBytes(store);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + kProfileHeadSize,
                            [](std::uint8_t byte) { return byte == 0; }));
    EXPECT_EQ(profile->profile_name.text(), resources.GetText(u"add_profile_text").toStdU16String() + u"1");
    EXPECT_NE(profile->dpi_stage, 2);

    // The press is lost while the program has not opened the mouse yet: press until it lands.
    ASSERT_TRUE(WaitFor([&] {
        mouse.Control({"press-dpi", "3"});
        profile = StoredProfile(store);
        return profile && profile->dpi_stage == 2;
    }));
    EXPECT_TRUE(WaitFor([&] {
        return FileText(program_log).find("DPI indicator: DPI :") != std::string::npos;
    }));
    EXPECT_EQ(program.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Wires, ProgramEndToEndTest, ::testing::Values("--cable", "--receiver"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 2);
                         });

// An edit inside the program, made in-process so the test can click: the main window with the
// real skin against the virtual mouse's socket.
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
