/*
 * Detects which kind of notification area the desktop offers and watches for one that comes later.
 * Both rest on the same two sources: the session bus, for the name of the StatusNotifier watcher,
 * and the X server, for the tray selection. The watch turns a bus registration or an X client
 * message into one of its two signals. Either half is left out when its bus or X connection is not
 * there.
 */
#include "platform/notification_area.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace velmorant {

namespace {

const QString kStatusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
// The tray of the first screen, the one Xvfb and nearly every desktop has.
constexpr char kTraySelection[] = "_NET_SYSTEM_TRAY_S0";
constexpr char kManager[] = "MANAGER";

xcb_connection_t* XConnection()
{
    // nativeInterface returns null unless Qt runs on X11, so a native Wayland session has no
    // connection here.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    // The 0 has the server create a missing atom, so a name no tray has used yet still gets a
    // value to compare events with.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

bool XEmbedTrayPresent()
{
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr)
        return false;
    const xcb_atom_t selection = Atom(connection, kTraySelection);
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    // A failed request gives a null reply, which counts as no tray.
    const bool owned = reply != nullptr && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

// A desktop session names its bus or has the user bus of the runtime folder; without either,
// asking Qt would only start its D-Bus thread for nothing.
bool SessionBusExpected()
{
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
           (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
            QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")));
}

bool StatusNotifierPanelPresent()
{
    if (!SessionBusExpected())
        return false;
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus != nullptr && bus->isServiceRegistered(kStatusNotifierWatcher);
}

} // namespace

NotificationArea PresentNotificationArea()
{
    // The panel is asked first, so it wins when an XEmbed tray is present as well.
    if (StatusNotifierPanelPresent())
        return NotificationArea::kStatusNotifier;
    if (XEmbedTrayPresent())
        return NotificationArea::kXEmbed;
    return NotificationArea::kNone;
}

NotificationAreaWatch::NotificationAreaWatch()
{
    if (SessionBusExpected()) {
        // Only registrations from now on are reported; for a panel already there,
        // PresentNotificationArea gives the answer.
        panel_watcher_ = std::make_unique<QDBusServiceWatcher>(
            kStatusNotifierWatcher, QDBusConnection::sessionBus(),
            QDBusServiceWatcher::WatchForRegistration);
        connect(panel_watcher_.get(), &QDBusServiceWatcher::serviceRegistered, this,
                &NotificationAreaWatch::statusNotifierPanelCame);
    }
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr)
        return;
    // A tray that starts announces itself with MANAGER to the root window's structure clients.
    manager_atom_ = Atom(connection, kManager);
    tray_selection_atom_ = Atom(connection, kTraySelection);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, root), nullptr);
    // Setting the event mask replaces this client's whole mask on the root window, so the bits
    // already selected, Qt's own among them, are read and kept.
    const std::uint32_t mask = (attributes != nullptr ? attributes->your_event_mask : 0) |
                               XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    std::free(attributes);
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

NotificationAreaWatch::~NotificationAreaWatch()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool NotificationAreaWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t" || manager_atom_ == 0)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client: 0xA1 becomes 0x21, which is
    // XCB_CLIENT_MESSAGE.
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // Managers of other selections send MANAGER too, so the second data word, the selection taken,
    // must be the tray's.
    if (client->type == manager_atom_ && client->data.data32[1] == tray_selection_atom_)
        Q_EMIT xembedTrayCame();
    // The event is only observed; false lets Qt go on handling it.
    return false;
}

} // namespace velmorant
