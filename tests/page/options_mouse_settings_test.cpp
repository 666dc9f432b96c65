/*
 * Checks which desktop program FindMouseSettingsProgram picks for a given desktop string and
 * search path. Each case fills a temporary folder with small script files and passes that folder
 * as the whole search path, so what is installed on the machine does not matter. The programs are
 * looked up but not started by the tests.
 */
#include "platform/mouse_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace velmorant {
namespace {

// A folder on the search path holding stand-ins of the named programs.
void Install(const QString& folder, const std::vector<const char*>& programs, bool executable)
{
    for (const char* name : programs) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // Set explicitly in both cases, so that the execute bit, and not the file's name or
        // content, is the one difference between them.
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable)
            permissions |= QFileDevice::ExeOwner;
        ASSERT_TRUE(file.setPermissions(permissions));
    }
}

TEST(MouseSettingsProgramTest, TheRunningDesktopsOwnProgramComesFirstThenAnyKnownOne)
{
    // The desktop string may hold several names parted by colons. With XFCE its own program wins
    // although the GNOME one is there too; GNOME with only lxinput falls back to that. With no
    // desktop named, mate-mouse-properties wins over lxinput although it is installed second, so
    // the order of installation does not decide.
    const struct {
        const char* desktops;
        std::vector<const char*> installed;
        const char* program; // empty: none found
        QStringList arguments;
    } cases[] = {
        {"ubuntu:GNOME",
         {"gnome-control-center", "xfce4-mouse-settings"},
         "gnome-control-center",
         {QStringLiteral("mouse")}},
        {"XFCE", {"gnome-control-center", "xfce4-mouse-settings"}, "xfce4-mouse-settings", {}},
        {"kde", {"systemsettings5"}, "systemsettings5", {QStringLiteral("kcm_mouse")}},
        {"", {"lxinput", "mate-mouse-properties"}, "mate-mouse-properties", {}},
        {"GNOME", {"lxinput"}, "lxinput", {}},
        {"Unknown:GNOME", {}, "", {}},
    };
    for (const auto& entry : cases) {
        // A new folder for each case, removed at the end of the pass, so that no program of an
        // earlier case can be found.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        Install(folder.path(), entry.installed, true);
        const auto found = FindMouseSettingsProgram(QString::fromLatin1(entry.desktops),
                                                    {folder.path()});
        // An empty name means that nothing may be found, so there is no result to look into and
        // the loop moves on.
        if (*entry.program == '\0') {
            EXPECT_FALSE(found) << entry.desktops;
            continue;
        }
        ASSERT_TRUE(found) << entry.desktops;
        // The result has to be the full path inside the folder, not the bare program name.
        EXPECT_EQ(found->program.toStdString(),
                  QDir(folder.path()).filePath(QString::fromLatin1(entry.program)).toStdString());
        EXPECT_EQ(found->arguments, entry.arguments) << entry.desktops;
    }
}

TEST(MouseSettingsProgramTest, AFileThatCannotBeRunIsNoProgram)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The name is right for the desktop and the file exists, but without the execute bit it must
    // be passed over.
    Install(folder.path(), {"gnome-control-center"}, false);
    EXPECT_FALSE(FindMouseSettingsProgram(u"GNOME", {folder.path()}));
}

} // namespace
} // namespace velmorant
