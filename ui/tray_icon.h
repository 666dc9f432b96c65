#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QSystemTrayIcon>

#include <cstdint>
#include <memory>

class QMenu;

namespace velmorant {
class NotificationAreaWatch;
} // namespace velmorant

namespace velmorant::ui {

class Window;

// The mouse message of a tray activation (platform/messages.h); 0 for one that has none.
std::intptr_t MouseMessageOf(QSystemTrayIcon::ActivationReason reason);

// The icon in the notification area, on a panel that speaks StatusNotifierItem (over D-Bus) or
// XEmbed. Its clicks reach the owner as MSG_TRAY (wParam 0, lParam the mouse message), posted
// like any other message.
class TrayIcon {
public:
    TrayIcon();
    ~TrayIcon();

    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows the icon (an image file of the skin) with its tooltip, or shows it once a notification
    // area comes; false when the image cannot be read. A second call replaces the first icon.
    bool CreateTrayIcon(Window& owner, QStringView image_file, const QString& tooltip);
    void SetToolTip(const QString& tooltip);
    // The menu that a StatusNotifierItem panel shows by itself on a right click (it reads the
    // menu over D-Bus and sends no click for it). An XEmbed panel sends the right click, and the
    // owner opens its menu on MSG_TRAY as before.
    void SetPanelMenu(QMenu* menu);
    // Removes the icon from the notification area.
    void DeleteTrayIcon();
    bool IsCreated() const { return icon_ != nullptr; }
    // Whether the desktop has a notification area to show the icon in now.
    static bool IsAvailable();

private:
    void Show(bool on_status_notifier);

    QPointer<Window> owner_;
    QIcon image_;
    QString tooltip_;
    QPointer<QMenu> panel_menu_;
    bool on_status_notifier_ = false;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<NotificationAreaWatch> watch_;
};

} // namespace velmorant::ui
