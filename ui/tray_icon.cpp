#include "ui/tray_icon.h"

#include "abi/messages.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QIcon>
#include <QPointer>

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
    icon_ = std::make_unique<QSystemTrayIcon>(image);
    icon_->setToolTip(tooltip);
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [owner = QPointer<Window>(&owner)](QSystemTrayIcon::ActivationReason reason) {
                         const std::intptr_t mouse_message = MouseMessageOf(reason);
                         if (owner && mouse_message != 0)
                             owner->PostMessage(MSG_TRAY, 0, mouse_message);
                     });
    icon_->show();
    return true;
}

void TrayIcon::SetToolTip(const QString& tooltip)
{
    if (icon_)
        icon_->setToolTip(tooltip);
}

void TrayIcon::DeleteTrayIcon()
{
    icon_.reset();
}

bool TrayIcon::IsAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace velmorant::ui
