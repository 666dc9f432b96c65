#pragma once

#include "dialogs/dpi_msg.h"
#include "macro_editor/ms_1_macro.h"
#include "page/ms_1_page.h"
#include "platform/bluez_gatt_system.h"
#include "platform/device_notifications.h"
#include "platform/hook_library.h"
#include "ui/popup_menu.h"
#include "ui/tray_icon.h"
#include "ui/window.h"

#include <QPointer>
#include <QString>

#include <filesystem>
#include <memory>

namespace velmorant {

namespace ui {
class Control;
}

// The window class name: also what a second start is told apart by.
inline constexpr char16_t kMainWindowClassName[] = u"VELMORANT Gaming Mouse";

struct MainWndOptions {
    // Where Hook.so and the driver libraries lie.
    std::filesystem::path exe_folder;
    PageOptions page;
    // Follow the system's device arrivals and removals (Bluetooth LE).
    bool watch_devices = true;
    // BlueZ, which also announces Bluetooth LE devices coming up and going away; it outlives
    // the window.
    BluezGattSystem* bluez = nullptr;
    // Whether the desktop has a notification area to close the window into.
    bool (*tray_available)() = &ui::TrayIcon::IsAvailable;
};

// The program's window: the settings page inside it, the tray icon and its menu, the DPI
// indicator, the input hook library, and the hub where the driver libraries' messages and the
// system's device notifications meet the device link. Without a mouse it shows what to check.
// Closing it keeps the program running in the tray where the desktop has one, and ends it where
// it has none; the quit button, Ctrl+Q and "exit" in the tray menu always end it.
class CMainWnd final : public ui::Window {
public:
    explicit CMainWnd(MainWndOptions options);
    ~CMainWnd() override;

    // Shows the window (with test_visible only when it is hidden) and brings it to the front;
    // without a mouse it shows what to check.
    void BringToFront(bool test_visible);

    CMS_1_Page& page() { return page_; }
    int device_connected() const { return device_connected_; }
    // The open DPI indicator, or null.
    CDPIMsg* dpi_indicator() const { return dpi_indicator_.data(); }
    // The tray menu opened last, or null.
    ui::PopupMenu* tray_menu() const { return tray_menu_.get(); }
    // The tray menu that a StatusNotifierItem panel shows by itself, or null before the icon.
    ui::PopupMenu* panel_menu() const { return panel_menu_.get(); }
    HookLibrary& hook_library() { return hook_library_; }
    // Ends the program as "exit" in the tray menu does, from whatever dialog or menu is open.
    void Quit();

protected:
    QString GetWindowClassName() const override;
    QString GetSkinFile() const override;
    void OnSkinReady() override;
    void OnClick(const ui::Notification& notification) override;
    std::intptr_t HandleCustomMessage(std::uint32_t message, std::uintptr_t wparam,
                                      std::intptr_t lparam, bool& handled) override;
    void OnTimer(int id) override;
    void OnClose() override;
    void OnDestroy() override;

private:
    void WatchDevices();
    void OnDeviceState();
    void OnTray(std::intptr_t mouse_message);
    void CreateTrayIcon(const QString& tooltip);
    void OnMenuClick(std::uintptr_t command);
    void ShowDpiPopup(std::uintptr_t kind, std::intptr_t value);
    void CloseDpiIndicator();
    void OnInterfaceArrived(const QString& interface_name);
    void OnInterfaceRemoved(const QString& interface_name);

    MainWndOptions options_;
    ui::Control* min_btn_ = nullptr;
    ui::Control* exit_btn_ = nullptr;
    ui::Control* quit_btn_ = nullptr;
    ui::Control* device_tab_switch_ = nullptr;
    ui::Control* settings_column_ = nullptr;
    std::unique_ptr<ui::PopupMenu> tray_menu_;
    std::unique_ptr<ui::PopupMenu> panel_menu_;
    HookLibrary hook_library_;
    ui::TrayIcon tray_icon_;
    int device_connected_ = 0;
    // Made before the page, which is given the editor that uses it.
    RecorderMemory recorder_memory_;
    CMS_1_Page page_;
    QPointer<CDPIMsg> dpi_indicator_;
    DeviceNotifications device_notifications_;
};

} // namespace velmorant
