// The program: one running copy per user, the skin beside the executable, the main window.

#include "abi/messages.h"
#include "app/main_wnd.h"
#include "app/skin_resources.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "ui/resource_manager.h"
#include "ui/skin_style.h"

#include <QApplication>
#include <QLoggingCategory>

#include <string>

namespace {

Q_LOGGING_CATEGORY(lcStart, "velmorant.app", QtWarningMsg)

constexpr int kMainWindowWidth = 800;
constexpr int kMainWindowHeight = 572;

// The length in bytes of the command line after the program's name; nothing reads it.
std::size_t CommandLineLength(int argc, char** argv)
{
    std::size_t length = 0;
    for (int index = 1; index < argc; ++index)
        length += std::char_traits<char>::length(argv[index]) + (index > 1 ? 1 : 0);
    return length;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    using namespace velmorant;

    SingleInstance instance(QString::fromUtf16(kMainWindowClassName));
    if (!instance.Acquire()) {
        instance.NotifyRunning();
        return 1;
    }
    qCDebug(lcStart, "ilen = %zu", CommandLineLength(argc, argv));

    // The program lives on in the tray while its window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    const std::filesystem::path exe_folder = GetExeFolder();
    ui::ResourceManager resources;
    SetupSkinResources(resources, exe_folder);
    application.setStyle(new ui::SkinStyle(resources.FilePath(u"skins")));

    {
        CMainWnd main_window({.exe_folder = exe_folder, .page = {.exe_folder = exe_folder}});
        QObject::connect(&instance, &SingleInstance::showRequested, &main_window,
                         [&main_window] { main_window.PostMessage(MSG_SHOW_INSTANCE); });
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &main_window,
                         [&main_window] { main_window.DestroyWindow(); });
        termination.Start();
        main_window.Create(resources, nullptr, QString(), ui::kWindowFrameless);
        main_window.SetWindowPos(QRect(0, 0, kMainWindowWidth, kMainWindowHeight));
        main_window.CenterWindow();
        main_window.ShowWindow(true);
        QApplication::exec();
    }
    return 0;
}
