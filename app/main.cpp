// The program: one running copy per user, the skin beside the executable, the main window.

#include "abi/messages.h"
#include "app/main_wnd.h"
#include "app/skin_resources.h"
#include "platform/executable_folder.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "ui/resource_manager.h"
#include "ui/skin_style.h"

#include <QApplication>

namespace {

constexpr int kMainWindowWidth = 800;
constexpr int kMainWindowHeight = 572;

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

    // The program lives on in the tray while its window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    const std::filesystem::path exe_folder = ExecutableFolder();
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
