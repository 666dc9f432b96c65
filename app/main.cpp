// The program: one running copy per user, the skin beside the executable, the main window.

#include "abi/messages.h"
#include "app/main_wnd.h"
#include "app/skin_resources.h"
#include "device/ble_device_ids.h"
#include "device/ble_presence.h"
#include "platform/bluez_gatt_system.h"
#include "platform/executable_folder.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "ui/resource_manager.h"
#include "ui/skin_look.h"
#include "ui/skin_style.h"
#include "ui/tray_icon.h"

#include <QApplication>
#include <QLoggingCategory>

#include <string_view>

namespace {

Q_LOGGING_CATEGORY(lcStart, "velmorant.app", QtWarningMsg)

constexpr int kMainWindowWidth = 800;
constexpr int kMainWindowHeight = 572;

// A mouse paired through BlueZ counts as present when its HID device is there or when BlueZ
// has it connected: the GATT path is what the program writes through, and a HID node may be
// missing where BlueZ's input plugin is off.
bool BleMousePresent(velmorant::BluezGattSystem& bluez)
{
    return velmorant::BleMousePresentByHid() ||
           bluez.DeviceUp(velmorant::kBleHidVendorId, velmorant::kBleHidProductId);
}

// Started for the desktop's autostart: into the tray rather than on the screen.
bool StartsInTheTray(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index) {
        const std::string_view word(argv[index]);
        if (word == "--tray" || word == "--minimized")
            return true;
    }
    return false;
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

    // The program lives on in the tray while its window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    const std::filesystem::path exe_folder = ExecutableFolder();
    ui::ResourceManager resources;
    SetupSkinResources(resources, exe_folder);
    application.setStyle(
        new ui::SkinStyle(resources.FilePath(u"skins"), resources.SkinCacheFolder()));
    // Qt's own windows (tool tips, dialogs of the desktop) in the skin's family and size too.
    QApplication::setFont(ui::SkinFont());

    {
        BluezGattSystem bluez;
        const PageOptions page{.exe_folder = exe_folder,
                               .ble_mouse_present = [&bluez] { return BleMousePresent(bluez); },
                               .gatt = &bluez};
        CMainWnd main_window({.exe_folder = exe_folder, .page = page, .bluez = &bluez});
        QObject::connect(&instance, &SingleInstance::showRequested, &main_window,
                         [&main_window] { main_window.PostMessage(MSG_SHOW_INSTANCE); });
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &main_window,
                         [&main_window] { main_window.Quit(); });
        termination.Start();
        main_window.Create(resources, nullptr, QString(), ui::kWindowFrameless);
        main_window.SetWindowPos(QRect(0, 0, kMainWindowWidth, kMainWindowHeight));
        main_window.FitToScreen();
        main_window.CenterWindow();
        // Without a notification area to come back from, the task bar holds the window.
        if (!StartsInTheTray(argc, argv)) {
            main_window.ShowWindow(true);
            qCDebug(lcStart, "main window shown");
        } else {
            if (!ui::TrayIcon::IsAvailable()) {
                main_window.Minimize();
                qCDebug(lcStart, "main window minimised: no notification area");
            }
            // No frame is drawn to wait for.
            main_window.RunAfterFirstPaint();
        }
        QApplication::exec();
        // Still there when the loops of open dialogs were ended instead: it goes while the
        // signals are caught, so that a second one cannot cut its last save short.
        main_window.DestroyWindow();
    }
    return 0;
}
