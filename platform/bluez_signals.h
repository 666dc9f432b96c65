#pragma once

#include "platform/bluez_gatt_system.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>
#include <string>

namespace velmorant {

// The signals of org.bluez, received on BluezGattSystem's own thread: new values of subscribed
// characteristics and devices coming up or going away.
class BluezSignals final : public QObject {
    Q_OBJECT
public:
    explicit BluezSignals(std::function<QDBusConnection()> bus) : bus_(std::move(bus)) {}

    void Start();
    GattRegistration Add(const QString& path, GattValueHandler handler);
    // Returns the path of the characteristic, empty when unknown.
    QString Remove(GattRegistration registration);
    void SetWatch(BluezGattSystem::DeviceWatch watch);
    // Sets the watch and reports the devices up now.
    void Watch(BluezGattSystem::DeviceWatch watch);

public Q_SLOTS:
    void OnPropertiesChanged(const QDBusMessage& message);
    void OnInterfacesRemoved(const QDBusMessage& message);

private:
    struct Subscription {
        QString path;
        GattValueHandler handler;
    };

    void Deliver(const QString& path, const QByteArray& value);
    QVariantMap DeviceProperties(const QString& path);
    // Reports a device whose state went up or down since it was last seen.
    void Follow(const QString& path, const QVariantMap& device);

    std::function<QDBusConnection()> bus_;
    QMutex mutex_;
    std::map<GattRegistration, Subscription> subscriptions_;
    GattRegistration last_registration_ = 0;
    BluezGattSystem::DeviceWatch watch_;
    std::map<QString, std::string> up_devices_;
};

} // namespace velmorant
