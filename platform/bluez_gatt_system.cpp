/*
 * Talks to BlueZ over the system D-Bus to find connected devices, list their GATT services and
 * characteristics, write values and receive notifications. Queries fetch BlueZ's whole object tree
 * and pick what they need from that snapshot. Signals go to a BluezSignals object on a thread of
 * its own, which hands new values to subscribers and tells the device watch when a device comes up
 * or goes. One mutex guards its subscriptions, its watch and its record of devices that are up,
 * and it stays locked while a handler or the watch runs.
 */
#include "platform/bluez_gatt_system.h"

#include "platform/bluez_signals.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QLoggingCategory>
#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QRegularExpression>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <map>
#include <mutex>

// The threshold is warnings, so the debug lines about failed calls stay hidden until the category
// is switched on.
Q_LOGGING_CATEGORY(lcBle, "velmorant.ble", QtWarningMsg)

using BluezInterfaces = QMap<QString, QVariantMap>;
using BluezObjects = QMap<QDBusObjectPath, BluezInterfaces>;
// The macro has to stand outside any namespace, and ahead of the code that registers or casts
// these types.
Q_DECLARE_METATYPE(BluezInterfaces)
Q_DECLARE_METATYPE(BluezObjects)

namespace velmorant {

namespace {

const QString kService = QStringLiteral("org.bluez");
const QString kDeviceInterface = QStringLiteral("org.bluez.Device1");
const QString kServiceInterface = QStringLiteral("org.bluez.GattService1");
const QString kCharacteristicInterface = QStringLiteral("org.bluez.GattCharacteristic1");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// A device that does not answer a write within this time is taken as gone.
constexpr int kWriteTimeoutMs = 5000;

// Called from the constructor and from each query, possibly on several threads at once; call_once
// makes the repeats harmless. Without the registration the nested maps in a reply could not be
// decoded.
void RegisterTypes()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        qDBusRegisterMetaType<BluezInterfaces>();
        qDBusRegisterMetaType<BluezObjects>();
    });
}

// Blocks until BlueZ answers. A failed call gives an empty map, so callers see it as no devices at
// all.
BluezObjects ManagedObjects(QDBusConnection bus)
{
    RegisterTypes();
    const QDBusMessage call = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/"), kObjectManager, QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = bus.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcBle, "GetManagedObjects: %ls", qUtf16Printable(reply.errorMessage()));
        return {};
    }
    return qdbus_cast<BluezObjects>(reply.arguments().at(0));
}

// Connected only says that the link stands; the GATT objects are complete once ServicesResolved is
// true as well. An empty map counts as down, which the callers use for removed devices and failed
// queries.
bool IsUp(const QVariantMap& device)
{
    return device.value(QStringLiteral("Connected")).toBool() &&
           device.value(QStringLiteral("ServicesResolved")).toBool();
}

QString DeviceInterfaceName(const QString& path, const QVariantMap& device)
{
    return GattInterfaceName(device.value(QStringLiteral("Modalias")).toString(),
                             device.value(QStringLiteral("Address")).toString(), path);
}

std::u16string U16(const QString& text)
{
    return text.toStdU16String();
}

// Tells only whether the call was answered without an error; what the reply carries is dropped. It
// blocks the calling thread, and a timeout of -1 means the D-Bus default.
bool Called(QDBusConnection bus, const QString& path, const QString& method,
            const QVariantList& arguments = {}, int timeout_ms = -1)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kCharacteristicInterface,
                                                       method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeout_ms);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCDebug(lcBle, "%ls %ls: %ls", qUtf16Printable(method), qUtf16Printable(path),
                qUtf16Printable(reply.errorMessage()));
        return false;
    }
    return true;
}

} // namespace

void BluezSignals::Start()
{
    // Start runs on the signal thread, so this is that thread's own connection.
    QDBusConnection bus = bus_();
    // The empty path matches every BlueZ object, so devices and characteristics that appear later
    // need no connection of their own.
    bus.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(OnPropertiesChanged(QDBusMessage)));
    bus.connect(kService, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesRemoved"),
                this, SLOT(OnInterfacesRemoved(QDBusMessage)));
}

GattRegistration BluezSignals::Add(const QString& path, GattValueHandler handler)
{
    const QMutexLocker lock(&mutex_);
    const GattRegistration registration = ++last_registration_;
    subscriptions_[registration] = {path, std::move(handler)};
    return registration;
}

// Deliver calls handlers under the same mutex, so once this returns to another thread the handler
// is not running and will not be called again. For the same reason a handler must not remove a
// registration itself. An unknown registration gives an empty path.
QString BluezSignals::Remove(GattRegistration registration)
{
    const QMutexLocker lock(&mutex_);
    const auto found = subscriptions_.find(registration);
    if (found == subscriptions_.end())
        return {};
    QString path = found->second.path;
    subscriptions_.erase(found);
    return path;
}

void BluezSignals::SetWatch(BluezGattSystem::DeviceWatch watch)
{
    const QMutexLocker lock(&mutex_);
    watch_ = std::move(watch);
}

void BluezSignals::Watch(BluezGattSystem::DeviceWatch watch)
{
    SetWatch(std::move(watch));
    // A device that was up before the signals were connected sends no change, so the present
    // devices go through Follow here. Signals are handled on this same thread, so none comes
    // between the snapshot and its use.
    for (auto [path, interfaces] : ManagedObjects(bus_()).asKeyValueRange()) {
        if (interfaces.contains(kDeviceInterface))
            Follow(path.path(), interfaces.value(kDeviceInterface));
    }
}

void BluezSignals::OnPropertiesChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString interface = arguments.at(0).toString();
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1));
    // The signal carries only the properties that changed: ServicesResolved alone would look like
    // a device that is not connected. So for a device the full set is fetched before it is judged.
    if (interface == kCharacteristicInterface && changed.contains(QStringLiteral("Value")))
        Deliver(message.path(), changed.value(QStringLiteral("Value")).toByteArray());
    else if (interface == kDeviceInterface)
        Follow(message.path(), DeviceProperties(message.path()));
}

void BluezSignals::OnInterfacesRemoved(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString path = qdbus_cast<QDBusObjectPath>(arguments.at(0)).path();
    // The empty properties read as down, so a device known to be up is reported as removed.
    if (qdbus_cast<QStringList>(arguments.at(1)).contains(kDeviceInterface))
        Follow(path, {});
}

void BluezSignals::Deliver(const QString& path, const QByteArray& value)
{
    const QMutexLocker lock(&mutex_);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(value.constData());
    for (const auto& [registration, subscription] : subscriptions_) {
        // The span points into the message's bytes and ends with the call, so a handler that needs
        // the value later must copy it. Several registrations on one path each get it.
        if (subscription.path == path)
            subscription.handler({bytes, static_cast<std::size_t>(value.size())});
    }
}

// A device that no longer answers gives an empty map, which Follow takes as down.
QVariantMap BluezSignals::DeviceProperties(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kProperties,
                                                       QStringLiteral("GetAll"));
    call.setArguments({kDeviceInterface});
    const QDBusMessage reply = bus_().call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QVariantMap>(reply.arguments().at(0));
}

void BluezSignals::Follow(const QString& path, const QVariantMap& device)
{
    const QMutexLocker lock(&mutex_);
    const bool up = IsUp(device);
    const auto known = up_devices_.find(path);
    // Only a change of state goes on. Other property changes of a device, such as its signal
    // strength, end here.
    if (up == (known != up_devices_.end()))
        return;
    std::string name;
    if (up) {
        name = DeviceInterfaceName(path, device).toStdString();
        up_devices_[path] = name;
    } else {
        // The name comes from the record made on arrival, because a removed device has no
        // properties left to build it from.
        name = known->second;
        up_devices_.erase(known);
    }
    qCDebug(lcBle, "%s %s", up ? "arrived" : "removed", name.c_str());
    if (watch_)
        watch_(name, up);
}

// The modalias usb:v1a2Bp3c4D gives "bluetooth-gatt_VID&021a2b_PID&3C4D_", then the address, # and
// the object path. DeviceUp searches for this form, so the lower-case vendor and the upper-case
// product must match there. A modalias without both ids gives an empty name.
QString GattInterfaceName(const QString& modalias, const QString& address,
                          const QString& object_path)
{
    static const QRegularExpression kDeviceId(
        QStringLiteral("^(usb|bluetooth):v([0-9A-Fa-f]{4})p([0-9A-Fa-f]{4})"));
    const QRegularExpressionMatch match = kDeviceId.match(modalias);
    if (!match.hasMatch())
        return {};
    // Says who assigned the vendor id: 02 for the USB list, 01 for the Bluetooth one. DeviceUp
    // looks for 02 only.
    const QString source = match.captured(1) == QStringLiteral("usb") ? QStringLiteral("02")
                                                                      : QStringLiteral("01");
    return QStringLiteral("bluetooth-gatt_VID&%1%2_PID&%3_%4#%5")
        .arg(source, match.captured(2).toLower(), match.captured(3).toUpper(), address,
             object_path);
}

std::uint32_t GattUuidHead(const QString& uuid)
{
    // The 16-bit form stands for its 128-bit form on the Bluetooth base UUID, whose first 32
    // bits are the same number.
    bool ok = false;
    const std::uint32_t head = uuid.left(8).toUInt(&ok, 16);
    // Both "2a4d" and a full UUID that starts with "00002a4d" give 0x2a4d. Any other length gives
    // 0 even when its digits parse, as "180" would.
    return ok && (uuid.size() == 4 || uuid.size() == 8 || uuid.size() == 36) ? head : 0;
}

BluezGattSystem::BluezGattSystem()
    : address_(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS",
                                    QStringLiteral("unix:path=/var/run/dbus/system_bus_socket"))),
      thread_(std::make_unique<QThread>())
{
    static std::atomic<int> next_instance{0};
    // Part of the connection names, so it must be set before Start first asks for a bus.
    instance_ = next_instance.fetch_add(1);
    RegisterTypes();
    // Has no parent, since an object with one cannot move to another thread. The finished signal
    // of its thread deletes it.
    signals_ = new BluezSignals([this] { return Bus(); });
    signals_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, signals_, &QObject::deleteLater);
    thread_->start();
    // Waits for Start, so the signals are connected before the constructor returns and a first
    // Subscribe can rely on them.
    QMetaObject::invokeMethod(signals_, &BluezSignals::Start, Qt::BlockingQueuedConnection);
}

BluezGattSystem::~BluezGattSystem()
{
    // The signal thread must have ended before its connection is closed below.
    thread_->quit();
    thread_->wait();
    const QMutexLocker lock(&connections_mutex_);
    for (const QString& name : connection_names_)
        QDBusConnection::disconnectFromBus(name);
}

QDBusConnection BluezGattSystem::Bus()
{
    // Each calling thread gets a connection of its own instead of sharing one.
    static std::atomic<int> next_thread{0};
    thread_local const int thread = next_thread.fetch_add(1);
    const QString name = QStringLiteral("velmorant-bluez-%1-%2").arg(instance_).arg(thread);
    {
        const QMutexLocker lock(&connections_mutex_);
        // Noted once per name, so that the destructor can close the connections of all threads
        // that called in.
        if (!connection_names_.contains(name))
            connection_names_.append(name);
    }
    // With a name already in use Qt hands back the open connection, so calling this for every
    // request is cheap.
    return QDBusConnection::connectToBus(address_, name);
}

std::vector<std::u16string> BluezGattSystem::ConnectedDeviceAddresses()
{
    std::vector<std::u16string> addresses;
    for (const BluezInterfaces& interfaces : ManagedObjects(Bus())) {
        const QVariantMap device = interfaces.value(kDeviceInterface);
        // Does not wait for ServicesResolved, so a device can be listed here before Interfaces
        // returns it.
        if (device.value(QStringLiteral("Connected")).toBool())
            addresses.push_back(U16(device.value(QStringLiteral("Address")).toString()));
    }
    return addresses;
}

std::vector<GattInterface> BluezGattSystem::Interfaces()
{
    std::vector<GattInterface> interfaces;
    for (auto [path, object] : ManagedObjects(Bus()).asKeyValueRange()) {
        const QVariantMap device = object.value(kDeviceInterface);
        if (!IsUp(device))
            continue;
        // The first part is the built name that DeviceUp searches, the second the object path that
        // Services takes as its handle.
        interfaces.push_back(
            {U16(DeviceInterfaceName(path.path(), device)), path.path().toStdString()});
    }
    return interfaces;
}

std::vector<GattService> BluezGattSystem::Services(const GattInterface& interface)
{
    // The objects come sorted by path, and BlueZ names them by their attribute handles.
    const BluezObjects objects = ManagedObjects(Bus());
    const QString device = QString::fromStdString(interface.handle);
    std::vector<GattService> services;
    for (auto [path, object] : objects.asKeyValueRange()) {
        const QVariantMap service = object.value(kServiceInterface);
        // An object that is no service has no Device property, so its path reads as empty and it
        // is passed over.
        if (service.value(QStringLiteral("Device")).value<QDBusObjectPath>().path() != device)
            continue;
        GattService entry{path.path().toStdString(), {}};
        // Searches the same snapshot again, so services and characteristics fit together.
        for (auto [char_path, char_object] : objects.asKeyValueRange()) {
            const QVariantMap characteristic = char_object.value(kCharacteristicInterface);
            if (characteristic.value(QStringLiteral("Service")).value<QDBusObjectPath>() != path)
                continue;
            // The flags are compared as whole words, so "write-without-response" alone does not
            // count as writable, in line with Write, which sends confirmed writes. Notifications
            // and indications both arrive through StartNotify.
            const QStringList flags = characteristic.value(QStringLiteral("Flags")).toStringList();
            entry.characteristics.push_back(
                {char_path.path().toStdString(),
                 GattUuidHead(characteristic.value(QStringLiteral("UUID")).toString()),
                 flags.contains(QStringLiteral("write")),
                 flags.contains(QStringLiteral("notify")) ||
                     flags.contains(QStringLiteral("indicate"))});
        }
        services.push_back(std::move(entry));
    }
    return services;
}

bool BluezGattSystem::Write(const GattCharacteristic& characteristic,
                            std::span<const std::uint8_t> value)
{
    // A write request: BlueZ answers only once the device has confirmed it.
    const QByteArray bytes(reinterpret_cast<const char*>(value.data()),
                           static_cast<qsizetype>(value.size()));
    const QVariantMap options{{QStringLiteral("type"), QStringLiteral("request")}};
    return Called(Bus(), QString::fromStdString(characteristic.handle),
                  QStringLiteral("WriteValue"), {bytes, options}, kWriteTimeoutMs);
}

// The handler runs on the signal thread and may be called before this returns. A result of 0 means
// that notifications could not be started and the handler is dropped again.
GattRegistration BluezGattSystem::Subscribe(const GattCharacteristic& characteristic,
                                            GattValueHandler handler)
{
    const QString path = QString::fromStdString(characteristic.handle);
    // Registered first, so that no value sent right after StartNotify is missed.
    const GattRegistration registration = signals_->Add(path, std::move(handler));
    if (Called(Bus(), path, QStringLiteral("StartNotify")))
        return registration;
    signals_->Remove(registration);
    return 0;
}

bool BluezGattSystem::Unsubscribe(GattRegistration registration)
{
    // The handler goes first, so it gets no more values even if StopNotify fails.
    const QString path = signals_->Remove(registration);
    return !path.isEmpty() && Called(Bus(), path, QStringLiteral("StopNotify"));
}

bool BluezGattSystem::DeviceUp(std::uint16_t vendor_id, std::uint16_t product_id)
{
    // Vendor 0x1a2b and product 0x3c give "_VID&021a2b_PID&003C_", padded to four digits and cased
    // as GattInterfaceName writes them.
    const QString ids =
        QStringLiteral("_VID&02%1_PID&%2_")
            .arg(vendor_id, 4, 16, QLatin1Char('0'))
            .arg(QString::number(product_id, 16).rightJustified(4, QLatin1Char('0')).toUpper());
    for (const GattInterface& interface : Interfaces()) {
        if (QString::fromStdU16String(interface.path).contains(ids))
            return true;
    }
    return false;
}

void BluezGattSystem::WatchDevices(DeviceWatch watch)
{
    // Blocks until the present devices have been gone through. The watch runs on the signal thread
    // meanwhile, so it must neither wait for the calling thread nor call this method.
    QMetaObject::invokeMethod(
        signals_, [this, watch = std::move(watch)]() mutable { signals_->Watch(std::move(watch)); },
        Qt::BlockingQueuedConnection);
}

void BluezGattSystem::StopWatchingDevices()
{
    // Needs no hop to the signal thread: the mutex makes this wait for a watch call in progress,
    // and none follows.
    signals_->SetWatch({});
}

} // namespace velmorant
