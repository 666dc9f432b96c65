#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <memory>

class QDBusServiceWatcher;

namespace velmorant {

// The notification area the desktop offers now: a panel that speaks StatusNotifierItem on the
// session bus, an XEmbed tray on the X display, or none (yet: panels often start after the
// programs of the login).
enum class NotificationArea { kNone, kStatusNotifier, kXEmbed };

NotificationArea PresentNotificationArea();

// Tells when a notification area comes: a StatusNotifierItem panel registering its watcher (also
// again, after a restart) or an XEmbed tray announcing itself to the X display's clients.
class NotificationAreaWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    NotificationAreaWatch();
    ~NotificationAreaWatch() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

Q_SIGNALS:
    void statusNotifierPanelCame();
    void xembedTrayCame();

private:
    std::unique_ptr<QDBusServiceWatcher> panel_watcher_;
    std::uint32_t manager_atom_ = 0;
    std::uint32_t tray_selection_atom_ = 0;
};

} // namespace velmorant
