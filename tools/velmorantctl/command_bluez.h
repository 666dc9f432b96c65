#pragma once

#include "platform/bluez_gatt_system.h"

#include <QCoreApplication>

#include <memory>

namespace velmorant::ctl {

// BlueZ for one command, with the Qt application object its D-Bus connections need when the
// command runs without one.
class CommandBluez {
public:
    CommandBluez();
    CommandBluez(const CommandBluez&) = delete;
    CommandBluez& operator=(const CommandBluez&) = delete;

    BluezGattSystem& gatt() { return *gatt_; }
    // The Bluetooth LE mouse: its HID device, or BlueZ having it up.
    bool MousePresent();

private:
    std::unique_ptr<QCoreApplication> application_;
    std::unique_ptr<BluezGattSystem> gatt_;
};

} // namespace velmorant::ctl
