#include "ui/tray_icon.h"

#include "abi/messages.h"
#include "platform/notification_area.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QMenu>

namespace velmorant::ui {

std::intptr_t MouseMessageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return WM_LBUTTONUP;
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context:
        return WM_RBUTTONUP;
    case QSystemTrayIcon::MiddleClick:
        return WM_MBUTTONUP;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return 0;
}

TrayIcon::TrayIcon() = default;

TrayIcon::~TrayIcon() = default;

bool TrayIcon::CreateTrayIcon(Window& owner, QStringView image_file, const QString& tooltip)
{
    const QIcon image = owner.resources().Icon(image_file);
    if (image.isNull())
        return false;
    owner_ = &owner;
    image_ = image;
    tooltip_ = tooltip;
    // Qt decides between D-Bus and XEmbed once for the whole run, at its first icon: made before
    // the panel is there (a login that starts the program first), it would stay out of sight.
    icon_.reset();
    watch_ = std::make_unique<NotificationAreaWatch>();
    QObject::connect(watch_.get(), &NotificationAreaWatch::statusNotifierPanelCame, watch_.get(),
                     [this] {
                         // A panel that restarts learns of the icon again from a new one.
                         if (!icon_ || on_status_notifier_)
                             Show(true);
                     });
    QObject::connect(watch_.get(), &NotificationAreaWatch::xembedTrayCame, watch_.get(), [this] {
        if (!icon_)
            Show(false);
    });
    const NotificationArea area = PresentNotificationArea();
    if (area != NotificationArea::kNone)
        Show(area == NotificationArea::kStatusNotifier);
    return true;
}

void TrayIcon::Show(bool on_status_notifier)
{
    icon_.reset();
    on_status_notifier_ = on_status_notifier;
    icon_ = std::make_unique<QSystemTrayIcon>(image_);
    icon_->setToolTip(tooltip_);
    if (on_status_notifier_)
        icon_->setContextMenu(panel_menu_);
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         const std::intptr_t mouse_message = MouseMessageOf(reason);
                         // Where the panel opened the menu itself, a second one would cover it.
                         const bool menu_open = reason == QSystemTrayIcon::Context && panel_menu_ &&
                                                panel_menu_->isVisible();
                         if (owner_ && mouse_message != 0 && !menu_open)
                             owner_->PostMessage(MSG_TRAY, 0, mouse_message);
                     });
    icon_->show();
}

void TrayIcon::SetToolTip(const QString& tooltip)
{
    tooltip_ = tooltip;
    if (icon_)
        icon_->setToolTip(tooltip);
}

void TrayIcon::SetPanelMenu(QMenu* menu)
{
    panel_menu_ = menu;
    if (icon_ && on_status_notifier_)
        icon_->setContextMenu(menu);
}

void TrayIcon::DeleteTrayIcon()
{
    watch_.reset();
    icon_.reset();
}

bool TrayIcon::IsAvailable()
{
    // Not Qt's own test, which would settle its choice before the panel is there.
    return PresentNotificationArea() != NotificationArea::kNone;
}

} // namespace velmorant::ui
