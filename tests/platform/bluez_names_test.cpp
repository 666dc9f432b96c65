// How BlueZ's spellings become what the Bluetooth LE link matches: the interface name from a
// device's Device ID record and address, and the head of a characteristic's UUID.

#include "platform/bluez_gatt_system.h"

#include <gtest/gtest.h>

namespace velmorant {
namespace {

TEST(BluezNames, InterfaceNameCarriesTheIdsAsTheInterfaceTestReadsThem)
{
    struct Case {
        const char* modalias;
        const char* expected; // empty: no interface name
    };
    const Case cases[] = {
        {"usb:v045Ep0043d0001", "bluetooth-gatt_VID&02045e_PID&0043_AA:BB#/dev"},
        {"usb:v045ep00abd0001", "bluetooth-gatt_VID&02045e_PID&00AB_AA:BB#/dev"},
        {"bluetooth:v045Ep0043d0001", "bluetooth-gatt_VID&01045e_PID&0043_AA:BB#/dev"},
        {"", ""},
        {"usb:v45Ep43d1", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GattInterfaceName(QString::fromLatin1(c.modalias), QStringLiteral("AA:BB"),
                                    QStringLiteral("/dev")),
                  QString::fromLatin1(c.expected))
            << c.modalias;
    }
}

TEST(BluezNames, UuidHeadIsTheFirst32Bits)
{
    struct Case {
        const char* uuid;
        std::uint32_t head;
    };
    const Case cases[] = {
        {"0000fee3-0000-1000-8000-00805f9b34fb", 0xFEE3},
        {"0000FEE4-0000-1000-8000-00805F9B34FB", 0xFEE4},
        {"0000fee3", 0xFEE3},
        {"1234fee3-0000-1000-8000-00805f9b34fb", 0x1234FEE3},
        {"fee3", 0xFEE3},
        {"fee", 0},
        {"zzzzfee3-0000-1000-8000-00805f9b34fb", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GattUuidHead(QString::fromLatin1(c.uuid)), c.head) << c.uuid;
}

} // namespace
} // namespace velmorant
