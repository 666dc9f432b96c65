/*
 * Finds a mouse settings program in a fixed table and starts it. The search goes over the table in
 * two ways: first the entries of the desktops the caller names, in the caller's order, then all
 * entries in table order whatever their desktop. An entry counts only when its executable is
 * found, so a desktop with two entries falls through to its second.
 */
#include "platform/mouse_settings.h"

#include <QProcess>
#include <QStandardPaths>

#include <array>

namespace velmorant {

namespace {

struct KnownProgram {
    QStringView desktop; // as XDG_CURRENT_DESKTOP names it, compared without regard to case
    QStringView program;
    QStringView argument; // empty for none
};

// In order of preference when the running desktop is unknown or has none of its own.
constexpr std::array kKnownPrograms = {
    KnownProgram{u"GNOME", u"gnome-control-center", u"mouse"},
    KnownProgram{u"KDE", u"systemsettings", u"kcm_mouse"},
    KnownProgram{u"KDE", u"systemsettings5", u"kcm_mouse"},
    KnownProgram{u"XFCE", u"xfce4-mouse-settings", u""},
    KnownProgram{u"X-Cinnamon", u"cinnamon-settings", u"mouse"},
    KnownProgram{u"MATE", u"mate-mouse-properties", u""},
    KnownProgram{u"Budgie", u"budgie-control-center", u"mouse"},
    KnownProgram{u"Unity", u"unity-control-center", u"mouse"},
    KnownProgram{u"LXQt", u"lxqt-config-input", u""},
    KnownProgram{u"LXDE", u"lxinput", u""},
};

std::optional<MouseSettingsProgram> Installed(const KnownProgram& known,
                                              const QStringList& search_paths)
{
    // findExecutable gives an absolute path, or an empty string when no executable of that name is
    // found.
    const QString path = QStandardPaths::findExecutable(known.program.toString(), search_paths);
    if (path.isEmpty())
        return std::nullopt;
    QStringList arguments;
    if (!known.argument.isEmpty())
        arguments.push_back(known.argument.toString());
    return MouseSettingsProgram{path, arguments};
}

} // namespace

std::optional<MouseSettingsProgram> FindMouseSettingsProgram(QStringView desktops,
                                                             const QStringList& search_paths)
{
    // For "ubuntu:GNOME" the first name matches no entry, and the second finds
    // gnome-control-center if that is installed.
    for (QStringView desktop : desktops.split(u':', Qt::SkipEmptyParts)) {
        for (const KnownProgram& known : kKnownPrograms) {
            if (desktop.compare(known.desktop, Qt::CaseInsensitive) != 0)
                continue;
            if (auto program = Installed(known, search_paths))
                return program;
        }
    }
    for (const KnownProgram& known : kKnownPrograms) {
        if (auto program = Installed(known, search_paths))
            return program;
    }
    return std::nullopt;
}

void OpenMouseSettings()
{
    const std::optional<MouseSettingsProgram> found =
        FindMouseSettingsProgram(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    // The detached program keeps running when this one exits; its arguments go as a list, so they
    // need no quoting.
    if (found)
        QProcess::startDetached(found->program, found->arguments);
}

} // namespace velmorant
