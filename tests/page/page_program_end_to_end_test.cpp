// The program itself against the virtual mouse: what the mouse does reaches the profile file and
// the screen.

#include "profile/profile_data.h"
#include "profile/profile_store.h"
#include "tests/page/page_end_to_end.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/skin_resources.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using velmorant::testing::ScopedEnvironment;
using velmorant::testing::WaitFor;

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

// The program from a copy of the runtime folder in `folder`, offscreen, against the virtual mouse
// at `mouse_socket`, with its diagnostics in a log; it is stopped with the object.
class ProgramRun {
public:
    ProgramRun(const fs::path& folder, const fs::path& mouse_socket, const std::string& option = {})
        : bin_(velmorant::testing::CopyRuntimeFolder(folder)), log_(folder / "program.log"),
          mouse_socket_("VELMORANT_VIRTUAL_MOUSE", mouse_socket.string()),
          instance_("VELMORANT_INSTANCE_NAME", "velmorant-end-to-end-" + std::to_string(getpid())),
          platform_("QT_QPA_PLATFORM", "offscreen"),
          logging_("QT_LOGGING_RULES", "velmorant.app.debug=true"),
          // The shell only redirects the program's diagnostics; the paths go in as arguments.
          program_({"/bin/sh", "-c", "exec \"$0\" $2 2>\"$1\"", (bin_ / "velmorant").string(),
                    log_.string(), option})
    {}

    const fs::path& bin() const { return bin_; }
    velmorant::testing::ChildProcess& program() { return program_; }
    std::string Log() const { return FileText(log_); }

private:
    fs::path bin_;
    fs::path log_;
    ScopedEnvironment mouse_socket_;
    ScopedEnvironment instance_;
    ScopedEnvironment platform_;
    ScopedEnvironment logging_;
    velmorant::testing::ChildProcess program_;
};

class ProgramEndToEndTest : public velmorant::testing::ProgramSkinTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(ProgramEndToEndTest, FirstStartWritesAFreshStoreAndRecordsADpiStagePressedOnTheMouse)
{
    velmorant::testing::TempFolder folder;
    velmorant::testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock", {GetParam()});
    ASSERT_TRUE(mouse.running());
    ProgramRun run(folder.path(), mouse.socket());
    velmorant::testing::ChildProcess& program = run.program();
    ASSERT_TRUE(program.started());

    const fs::path store = run.bin() / "Data" / "ms_1" / "pro.data";
    std::optional<ProfileData> profile;
    ASSERT_TRUE(WaitFor([&] { return (profile = StoredProfile(store)).has_value(); }));
    const auto bytes = velmorant::testing::ReadBytes(store);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + kProfileHeadSize,
                            [](std::uint8_t byte) { return byte == 0; }));
    EXPECT_EQ(profile->profile_name.text(),
              resources.GetText(u"add_profile_text").toStdU16String() + u"1");
    EXPECT_NE(profile->dpi_stage, 2);

    // The press is lost while the program has not opened the mouse yet: press until it lands.
    ASSERT_TRUE(WaitFor([&] {
        mouse.Control({"press-dpi", "3"});
        profile = StoredProfile(store);
        return profile && profile->dpi_stage == 2;
    }));
    EXPECT_TRUE(
        WaitFor([&] { return run.Log().find("DPI indicator: DPI :") != std::string::npos; }));
    EXPECT_EQ(program.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Wires, ProgramEndToEndTest, ::testing::Values("--cable", "--receiver"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 2);
                         });

// Started with no mouse, the program is seen (or sits in the task bar when asked to start in a
// tray that the offscreen desktop lacks) and says what to check; it ends cleanly.
TEST(ProgramWithoutMouseTest, ShowsItsWindowWithWhatToCheckUnlessStartedForTheTray)
{
    struct Case {
        const char* option;
        const char* start_line;
    };
    const Case cases[] = {
        {"", "main window shown"},
        {"--tray", "main window minimised: no notification area"},
        {"--minimized", "main window minimised: no notification area"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.option);
        velmorant::testing::TempFolder folder;
        // A virtual mouse that is not there keeps a real one out of the test.
        ProgramRun run(folder.path(), folder.path() / "absent.sock", test.option);
        velmorant::testing::ChildProcess& program = run.program();
        ASSERT_TRUE(program.started());
        EXPECT_TRUE(WaitFor([&] {
            const std::string log = run.Log();
            return log.find(test.start_line) != std::string::npos &&
                   log.find("no mouse connected: the window shows what to check") !=
                       std::string::npos;
        })) << run.Log();
        EXPECT_EQ(program.Stop(), 0);
    }
}

} // namespace
} // namespace velmorant
