/*
 * Sets up what a command needs to talk to BlueZ and tells whether the Bluetooth LE mouse is there.
 */
#include "tools/velmorantctl/command_bluez.h"

#include "device/ble_device_ids.h"
#include "device/ble_presence.h"

namespace velmorant::ctl {

namespace {

// QCoreApplication keeps referring to argc and argv for as long as it lives, so they are static.
int application_argc = 1;
char application_name[] = "velmorantctl";
char* application_argv[] = {application_name, nullptr};

} // namespace

CommandBluez::CommandBluez()
{
    // Qt allows one application object per process, so an existing one is used. It has to be there
    // before the BlueZ connection is made.
    if (QCoreApplication::instance() == nullptr)
        application_ = std::make_unique<QCoreApplication>(application_argc, application_argv);
    gatt_ = std::make_unique<BluezGattSystem>();
}

bool CommandBluez::MousePresent()
{
    // BlueZ is asked only when no HID device is found.
    return BleMousePresentByHid() || gatt_->DeviceUp(kBleHidVendorId, kBleHidProductId);
}

} // namespace velmorant::ctl
