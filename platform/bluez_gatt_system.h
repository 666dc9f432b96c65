#pragma once

#include "platform/gatt_system.h"

#include <QDBusConnection>
#include <QLoggingCategory>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QThread;

// Bluetooth LE diagnostics, silent unless enabled.
Q_DECLARE_LOGGING_CATEGORY(lcBle)

namespace velmorant {

class BluezSignals;

// The GATT client on BlueZ's D-Bus API, on the system bus (DBUS_SYSTEM_BUS_ADDRESS when set,
// read once at construction).
// A GATT device interface is a connected device whose services are resolved. Each calling
// thread uses a connection of its own; notifications and device changes arrive on a thread
// of this object's.
class BluezGattSystem final : public GattSystem {
public:
    // Called with a device's interface name when it comes up (arrived) or goes away.
    using DeviceWatch = std::function<void(const std::string& interface_name, bool arrived)>;

    BluezGattSystem();
    ~BluezGattSystem() override;
    BluezGattSystem(const BluezGattSystem&) = delete;
    BluezGattSystem& operator=(const BluezGattSystem&) = delete;

    std::vector<std::u16string> ConnectedDeviceAddresses() override;
    std::vector<GattInterface> Interfaces() override;
    std::vector<GattService> Services(const GattInterface& interface) override;
    bool Write(const GattCharacteristic& characteristic,
               std::span<const std::uint8_t> value) override;
    GattRegistration Subscribe(const GattCharacteristic& characteristic,
                               GattValueHandler handler) override;
    bool Unsubscribe(GattRegistration registration) override;

    // Whether the device with these ids is up as a GATT device interface now.
    bool DeviceUp(std::uint16_t vendor_id, std::uint16_t product_id);
    // Starts reporting device changes, first those up now; watch must be safe to call from
    // any thread. Nothing is reported once StopWatchingDevices has returned.
    void WatchDevices(DeviceWatch watch);
    void StopWatchingDevices();

private:
    QDBusConnection Bus();

    QString address_;
    int instance_ = 0;
    QMutex connections_mutex_;
    QStringList connection_names_;
    std::unique_ptr<QThread> thread_;
    // Lives on thread_.
    BluezSignals* signals_ = nullptr;
};

// The name of a device's GATT interface: "bluetooth-gatt_VID&02045e_PID&0043_<address>#<path>"
// from its Device ID record ("usb:v045Ep0043d0001"; a vendor id of the Bluetooth SIG gets the
// source 01 instead of 02), lower-case vendor and upper-case product as the interface test
// reads them. Empty without a Device ID record.
QString GattInterfaceName(const QString& modalias, const QString& address,
                          const QString& object_path);

// The first 32 bits of a UUID's value, in its 128-bit ("0000fee3-0000-1000-..."), 32-bit or
// 16-bit ("fee3") spelling; 0 for anything else.
std::uint32_t GattUuidHead(const QString& uuid);

} // namespace velmorant
