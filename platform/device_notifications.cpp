/*
 * Turns udev events for hid devices into Qt signals that carry an interface name. Start opens a
 * netlink monitor and hands its descriptor to a socket notifier, whose activation runs ReadEvent;
 * that takes one event, builds the name from its HID_ID and path, and emits arrival or removal.
 * Other actions are dropped.
 */
#include "platform/device_notifications.h"

#include <QSocketNotifier>
#include <QStringList>

#include <libudev.h>

namespace velmorant {

namespace {

constexpr unsigned kBusBluetooth = 0x0005;

QString Property(udev_device* device, const char* name)
{
    const char* value = udev_device_get_property_value(device, name);
    return value != nullptr ? QString::fromUtf8(value) : QString();
}

} // namespace

// All three fields must parse as hex and both ids must fit 16 bits, otherwise the path alone is
// returned. For example, 0005:0000045E:00000B13 becomes bluetooth-hid_VID&02045e_PID&0B13#
// followed by the path.
QString InterfaceNameFromHidId(const QString& hid_id, const QString& device_path)
{
    const QStringList parts = hid_id.split(QLatin1Char(':'));
    bool bus_ok = false;
    bool vendor_ok = false;
    bool product_ok = false;
    if (parts.size() == 3) {
        const unsigned bus = parts[0].toUInt(&bus_ok, 16);
        const unsigned vendor = parts[1].toUInt(&vendor_ok, 16);
        const unsigned product = parts[2].toUInt(&product_ok, 16);
        if (bus_ok && vendor_ok && product_ok && bus == kBusBluetooth && vendor <= 0xFFFF &&
            product <= 0xFFFF) {
            // Vendor ids of Bluetooth devices are spelled with the source byte 02 before them, in
            // lower case; the product in upper case.
            return QStringLiteral("bluetooth-hid_VID&02%1_PID&%2#%3")
                .arg(vendor, 4, 16, QLatin1Char('0'))
                .arg(QString::number(product, 16).rightJustified(4, QLatin1Char('0')).toUpper())
                .arg(device_path);
        }
    }
    return device_path;
}

DeviceNotifications::DeviceNotifications() = default;

DeviceNotifications::~DeviceNotifications()
{
    // The notifier watches the monitor's descriptor, so it goes before the monitor that closes it;
    // the null checks cover a Start that failed partway or never ran.
    notifier_.reset();
    if (monitor_ != nullptr)
        udev_monitor_unref(monitor_);
    if (udev_ != nullptr)
        udev_unref(udev_);
}

bool DeviceNotifications::Start()
{
    udev_ = udev_new();
    if (udev_ == nullptr)
        return false;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ == nullptr)
        return false;
    // One event per device: its input nodes would announce it again.
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hid", nullptr);
    // The filter has to be in place before receiving starts, or events of other subsystems could
    // already be queued.
    if (udev_monitor_enable_receiving(monitor_) < 0)
        return false;
    notifier_ = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_),
                                                  QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &DeviceNotifications::ReadEvent);
    return true;
}

void DeviceNotifications::ReadEvent()
{
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (device == nullptr)
        return;
    const QString action = QString::fromUtf8(udev_device_get_action(device));
    const QString name = InterfaceNameFromHidId(Property(device, "HID_ID"),
                                                QString::fromUtf8(udev_device_get_devpath(device)));
    // The device owns the strings read above, so they are copied into QStrings before this
    // reference is dropped.
    udev_device_unref(device);
    if (action == QLatin1StringView("add"))
        Q_EMIT interfaceArrived(name);
    else if (action == QLatin1StringView("remove"))
        Q_EMIT interfaceRemoved(name);
}

} // namespace velmorant
