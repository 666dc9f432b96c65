/*
 * Checks the desktop entry that starts the program at login: where it is placed, what it holds,
 * and how it is switched on and off. The tests steer the code through XDG_CONFIG_HOME and HOME,
 * pointing them at a temporary folder so that the user's own entry stays untouched. These
 * variables belong to the whole process, so each must be set before the calls that depend on it.
 */
#include "platform/autostart_entry.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace velmorant {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    // A file that cannot be opened gives an empty string.
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(AutostartEntry, IsWrittenWithTheProgramQuotedAndRemovedAgain)
{
    testing::TempFolder folder;
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    const fs::path entry = folder.path() / "autostart" / "velmorant.desktop";
    EXPECT_EQ(AutostartEntryPath(), entry);
    EXPECT_FALSE(StartsAtLogin());

    // The second program path holds one dollar sign and one backslash. Escaped for the quotes and
    // again for the desktop file's string value, the dollar sign gets two backslashes before it
    // and the backslash becomes four.
    const struct {
        const char* program;
        const char* exec_line;
    } cases[] = {
        {"/usr/bin/velmorant", "Exec=\"/usr/bin/velmorant\" --tray\n"},
        {"/opt/my mice/$HOME\\velmorant",
         "Exec=\"/opt/my mice/\\\\$HOME\\\\\\\\velmorant\" --tray\n"},
    };
    // The second round writes over the first one's entry.
    for (const auto& c : cases) {
        ASSERT_TRUE(SetStartAtLogin(true, c.program)) << c.program;
        EXPECT_TRUE(StartsAtLogin());
        const std::string text = ReadText(entry);
        EXPECT_TRUE(text.starts_with("[Desktop Entry]\nType=Application\n")) << text;
        EXPECT_NE(text.find(c.exec_line), std::string::npos) << text;
    }

    ASSERT_TRUE(SetStartAtLogin(false, {}));
    EXPECT_FALSE(StartsAtLogin());
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_TRUE(SetStartAtLogin(false, {})) << "removing what is not there is no failure";
    unsetenv("XDG_CONFIG_HOME");
}

TEST(AutostartEntry, FallsBackToHomeAndFailsWithoutOne)
{
    testing::TempFolder folder;
    const char* old_home = std::getenv("HOME");
    // Copied because the pointer from getenv may not outlive the changes to HOME below.
    const std::string saved = old_home == nullptr ? std::string() : old_home;
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", folder.path().c_str(), 1);
    EXPECT_EQ(AutostartEntryPath(), folder.path() / ".config" / "autostart" / "velmorant.desktop");

    unsetenv("HOME");
    EXPECT_TRUE(AutostartEntryPath().empty());
    EXPECT_FALSE(SetStartAtLogin(true, "/usr/bin/velmorant"));
    EXPECT_FALSE(StartsAtLogin());
    if (old_home != nullptr)
        setenv("HOME", saved.c_str(), 1);
}

} // namespace
} // namespace velmorant
