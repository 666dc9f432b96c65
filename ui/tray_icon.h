#pragma once

#include <QString>
#include <QStringView>
#include <QSystemTrayIcon>

#include <cstdint>
#include <memory>

namespace velmorant::ui {

class Window;

// The mouse message of a tray activation (platform/messages.h); 0 for one that has none.
std::intptr_t MouseMessageOf(QSystemTrayIcon::ActivationReason reason);

// The icon in the notification area. Its clicks reach the owner as MSG_TRAY (wParam 0, lParam
// the mouse message), posted like any other message.
class TrayIcon {
public:
    TrayIcon();
    ~TrayIcon();

    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows the icon (an image file of the skin) with its tooltip; false when the image cannot be
    // read. A second call replaces the first icon.
    bool CreateTrayIcon(Window& owner, QStringView image_file, const QString& tooltip);
    void SetToolTip(const QString& tooltip);
    // Removes the icon from the notification area.
    void DeleteTrayIcon();
    bool IsCreated() const { return icon_ != nullptr; }
    // Whether the desktop has a notification area to show the icon in.
    static bool IsAvailable();

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace velmorant::ui
