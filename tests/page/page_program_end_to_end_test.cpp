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

class ProgramEndToEndTest : public velmorant::testing::ProgramSkinTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(ProgramEndToEndTest, FirstStartWritesAFreshStoreAndRecordsADpiStagePressedOnTheMouse)
{
    velmorant::testing::TempFolder folder;
    const fs::path bin = velmorant::testing::CopyRuntimeFolder(folder.path());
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

} // namespace
} // namespace velmorant
