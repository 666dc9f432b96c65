#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
struct udev;
struct udev_device;
struct udev_monitor;

namespace velmorant {

// Device-interface arrival and removal as the system announces them, on the UI thread: a udev
// monitor of the "hid" subsystem read when its socket has data. A Bluetooth device is named
// the way the interface test reads it, "...VID&02045e_PID&0043..."; others carry their udev path.
class DeviceNotifications final : public QObject {
    Q_OBJECT
public:
    DeviceNotifications();
    ~DeviceNotifications() override;

    DeviceNotifications(const DeviceNotifications&) = delete;
    DeviceNotifications& operator=(const DeviceNotifications&) = delete;

    // False when udev cannot be reached; nothing arrives then.
    bool Start();

Q_SIGNALS:
    void interfaceArrived(const QString& interface_name);
    void interfaceRemoved(const QString& interface_name);

private:
    void ReadEvent();

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// The interface name of a device with this udev HID_ID ("BBBB:VVVVVVVV:PPPPPPPP", hex bus,
// vendor and product) and path: for a Bluetooth device (bus 0005)
// "bluetooth-hid_VID&02<vendor>_PID&<PRODUCT>#<path>", else the path itself.
QString InterfaceNameFromHidId(const QString& hid_id, const QString& device_path);

} // namespace velmorant
