#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace velmorant {

// A desktop's own mouse settings program, by full path, with its fixed arguments.
struct MouseSettingsProgram {
    QString program;
    QStringList arguments;
};

// The mouse settings program of the first desktop named in `desktops` (the colon-separated form
// of XDG_CURRENT_DESKTOP) that is installed, else the first installed one of any known desktop;
// empty when none is. Programs are looked up in `search_paths`, or in PATH when that is empty.
std::optional<MouseSettingsProgram> FindMouseSettingsProgram(QStringView desktops,
                                                             const QStringList& search_paths = {});

// Opens the desktop's mouse settings. The program comes from a fixed list and is started
// directly, never through a shell; nothing happens when no known program is installed.
void OpenMouseSettings();

} // namespace velmorant
