// The names the device notifications give, as the Bluetooth LE arrival test reads them.

#include "device/ble_device_ids.h"
#include "platform/device_notifications.h"

#include <gtest/gtest.h>

namespace velmorant {
namespace {

TEST(InterfaceNameFromHidId, NamesBluetoothDevicesByVendorAndProduct)
{
    struct Case {
        const char* hid_id;
        bool ble_mouse;
    };
    const Case cases[] = {
        {"0005:0000045E:00000043", true},  {"0005:0000045e:00000043", true},
        {"0003:0000045E:00000043", false}, // the same ids on USB
        {"0005:0000045E:00000044", false}, {"0005:00001D57:0000FA63", false},
        {"0005:0000045E", false},          {"", false},
    };
    const QString path = QStringLiteral("/devices/virtual/misc/uhid/0005:045E:0043.0001");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.hid_id);
        const QString name = InterfaceNameFromHidId(QString::fromLatin1(test.hid_id), path);
        EXPECT_EQ(IsBleMouseInterface(name.toStdString()), test.ble_mouse);
        EXPECT_TRUE(name.endsWith(path));
    }
}

} // namespace
} // namespace velmorant
