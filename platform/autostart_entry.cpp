#include "platform/autostart_entry.h"

#include "platform/data_folder.h"
#include "profile/atomic_file.h"

#include <string>
#include <system_error>

namespace velmorant {
namespace {

namespace fs = std::filesystem;

// Exec takes a quoted argument with ", `, $ and \ escaped; a path needs quotes only when it has
// a space or one of the reserved characters, but quoting always is just as valid.
std::string QuotedExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The entry's own string escapes apply first, so each backslash is written twice.
    std::string escaped;
    for (const char c : quoted) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

fs::path AutostartEntryPath()
{
    const fs::path config = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? fs::path() : config / "autostart" / "velmorant.desktop";
}

bool StartsAtLogin()
{
    std::error_code error;
    const fs::path entry = AutostartEntryPath();
    return !entry.empty() && fs::is_regular_file(entry, error);
}

bool SetStartAtLogin(bool on, const fs::path& program)
{
    const fs::path entry = AutostartEntryPath();
    if (entry.empty())
        return false;
    std::error_code error;
    if (!on) {
        fs::remove(entry, error);
        return !error;
    }
    if (!CreatePrivateFolders(entry.parent_path(), error))
        return false;
    const std::string text = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=VELMORANT Gaming Mouse\n"
                             "Exec=" +
                             QuotedExecArgument(program.string()) +
                             " --tray\n"
                             "Icon=velmorant\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n";
    const ByteView parts[] = {std::as_bytes(std::span(text))};
    return ReplaceFileAtomically(entry, parts, error);
}

} // namespace velmorant
