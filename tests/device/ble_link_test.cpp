// CBleLink over a fake GATT client: which interfaces and characteristics it uses, what it
// writes, and that the apply thread's writes race with nothing the UI thread does.

#include "device/ble_device_ids.h"
#include "device/gatt_ble_link.h"
#include "tests/device/fake_gatt_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace velmorant {
namespace {

using testing::FakeGattSystem;
using Bytes = std::vector<std::uint8_t>;

constexpr char16_t kAddress[] = u"F0:5E:00:43:00:01";

// The two flags are writable and notifiable, in that order. The handle is the name under which the
// fake records writes and subscriptions.
GattCharacteristic Writable(std::string handle)
{
    return {std::move(handle), CBleLink::kWriteCharacteristic, true, false};
}

GattCharacteristic Notifying(std::string handle)
{
    return {std::move(handle), CBleLink::kNotifyCharacteristic, false, true};
}

// The mouse's interface as the system names it, with one service of the given characteristics.
FakeGattSystem::Interface Mouse(std::vector<GattCharacteristic> characteristics,
                                std::u16string path = u"bluetooth-gatt_VID&02045e_PID&0043_"
                                                      u"F0:5E:00:43:00:01#mouse")
{
    return {{std::move(path), "mouse"}, {{"service", std::move(characteristics)}}};
}

class BleLinkTest : public ::testing::Test {
protected:
    BleLinkTest()
    {
        // An unrelated device comes first in the list, so the link has to look past it to find the
        // mouse's address.
        gatt.addresses = {u"11:22:33:44:55:66", kAddress};
        gatt.interfaces = {Mouse({Writable("write"), Notifying("notify")})};
    }

    // The ids must be set before Connect, which needs them to recognise the mouse's interface.
    void SwitchOn()
    {
        link.SetDeviceIds(std::u16string(kBleDeviceId), std::u16string(kBleProductId));
        link.Connect();
    }

    bool Write(const Bytes& report)
    {
        return link.Write(report.data(), int(report.size())) == Delivery::Delivered;
    }

    FakeGattSystem gatt;
    std::vector<Bytes> notifications;
    // Declared after gatt and notifications, so it is destroyed before them and its callback does
    // not outlive the list it fills.
    CBleLink link{gatt, [this](std::span<const std::uint8_t> value) {
                      notifications.emplace_back(value.begin(), value.end());
                  }};
};

TEST_F(BleLinkTest, WritesTheReportWholeToTheWritableCharacteristic)
{
    SwitchOn();
    // 131 bytes is the length that goes out in three chunks by cable or receiver. Here it has to
    // arrive as one write.
    Bytes long_report(131, 0x5A);
    long_report[0] = 9;
    const Bytes short_report{3, 9, 1, 2, 3, 4, 5, 6, 7};

    EXPECT_TRUE(Write(short_report));
    EXPECT_TRUE(Write(long_report));
    EXPECT_EQ(gatt.writes(), (std::vector<FakeGattSystem::Written>{{"write", short_report},
                                                                   {"write", long_report}}));
}

TEST_F(BleLinkTest, WithoutIdsNothingIsLookedUpOrWritten)
{
    EXPECT_FALSE(Write({3, 9, 0}));
    SwitchOn();
    link.Disconnect();
    // Counted after Disconnect, so the comparison covers only the write that follows: without ids
    // it must fail before any lookup, not after a search that finds nothing.
    const int enumerations = gatt.enumerations();
    EXPECT_FALSE(Write({3, 9, 0}));
    EXPECT_EQ(gatt.enumerations(), enumerations);
    EXPECT_TRUE(gatt.writes().empty());
}

// Only an interface that names both ids and a connected device's address is the mouse.
TEST_F(BleLinkTest, InterfacesMatchByIdsAndAConnectedAddress)
{
    struct Case {
        const char* name;
        std::vector<std::u16string> addresses;
        std::u16string path;
        bool matches;
    };
    // The matching rows differ only in letter case, which must not matter. Each of the others
    // breaks one condition, such as product 0044 for 0043 or a vendor part starting with 01 for
    // 02.
    const Case cases[] = {
        {"as the system spells it", {kAddress}, u"x_VID&02045e_PID&0043_F0:5E:00:43:00:01", true},
        {"lower-case address", {kAddress}, u"x_vid&02045e_pid&0043_f0:5e:00:43:00:01", true},
        {"no connected device", {}, u"x_VID&02045e_PID&0043_F0:5E:00:43:00:01", false},
        {"another device's address",
         {u"11:22:33:44:55:66"},
         u"x_VID&02045e_PID&0043_F0:5E:00:43:00:01",
         false},
        {"an address left empty", {u""}, u"x_VID&02045e_PID&0043_F0:5E:00:43:00:01", false},
        {"another product", {kAddress}, u"x_VID&02045e_PID&0044_F0:5E:00:43:00:01", false},
        {"another vendor source", {kAddress}, u"x_VID&01045e_PID&0043_F0:5E:00:43:00:01", false},
    };
    for (const Case& test : cases) {
        // A new system and link per case, so no subscription or remembered characteristic carries
        // over from the previous row.
        FakeGattSystem system;
        system.addresses = test.addresses;
        system.interfaces = {Mouse({Writable("write"), Notifying("notify")}, test.path)};
        CBleLink tested(system, [](std::span<const std::uint8_t>) {});
        tested.SetDeviceIds(std::u16string(kBleDeviceId), std::u16string(kBleProductId));
        tested.Connect();
        const std::uint8_t report[] = {3, 9, 0};
        EXPECT_EQ(tested.Write(report, 3) == Delivery::Delivered, test.matches) << test.name;
        // A match also subscribes once to the notifying characteristic, while an interface that is
        // not the mouse gets no subscription.
        EXPECT_EQ(system.subscribed().size(), test.matches ? 1u : 0u) << test.name;
    }
}

TEST_F(BleLinkTest, TheSecondWritableCharacteristicIsTriedOnlyWhenTheFirstFails)
{
    gatt.interfaces = {Mouse({Writable("first"), Writable("second"), Notifying("notify")})};
    SwitchOn();
    const Bytes report{3, 9, 0};
    EXPECT_TRUE(Write(report));
    EXPECT_EQ(gatt.writes(), (std::vector<FakeGattSystem::Written>{{"first", report}}));

    gatt.failing_writes = {"first"};
    EXPECT_TRUE(Write(report));
    gatt.failing_writes = {"first", "second"};
    EXPECT_FALSE(Write(report));
    // The fake records failed attempts too. The first call adds one entry, the second adds first
    // and second, and the third adds both again, which makes five.
    EXPECT_EQ(gatt.writes(), (std::vector<FakeGattSystem::Written>{{"first", report},
                                                                   {"first", report},
                                                                   {"second", report},
                                                                   {"first", report},
                                                                   {"second", report}}));
}

// The characteristics are sought in every service of the mouse; only the right UUID with the
// right property is used.
TEST_F(BleLinkTest, OnlyTheRightUuidWithTheRightPropertyIsUsed)
{
    // The first service holds three near misses: the right UUIDs without their property, and both
    // properties under another UUID. The usable pair sits in the second service, so the search
    // must not end with the first.
    GattCharacteristic read_only = Writable("read only");
    read_only.writable = false;
    GattCharacteristic silent = Notifying("silent");
    silent.notifiable = false;
    const GattCharacteristic other_uuid{"other", 0xFEE5, true, true};
    gatt.interfaces = {{{u"x_VID&02045e_PID&0043_F0:5E:00:43:00:01", "mouse"},
                        {{"first", {read_only, silent, other_uuid}},
                         {"second", {Writable("write"), Notifying("notify")}}}}};
    SwitchOn();

    EXPECT_EQ(gatt.subscribed(), std::vector<std::string>{"notify"});
    EXPECT_TRUE(Write({3, 9, 0}));
    ASSERT_EQ(gatt.writes().size(), 1u);
    EXPECT_EQ(gatt.writes()[0].handle, "write");
}

TEST_F(BleLinkTest, NotificationsArriveUntilDisconnectAndAreNeverDoubled)
{
    SwitchOn();
    // Connecting again while already connected must not add a second subscription, or the value
    // below would arrive twice.
    link.Connect();
    const Bytes value{0x13, 0x10, 3, 0};
    gatt.Notify(value);
    EXPECT_EQ(notifications, std::vector<Bytes>{value});

    link.Disconnect();
    EXPECT_TRUE(gatt.subscribed().empty());
    // Sent after the link was switched off, so the count has to stay at 1.
    gatt.Notify(value);
    EXPECT_EQ(notifications.size(), 1u);
}

// The apply thread writes while the UI thread switches the link off and on again.
TEST_F(BleLinkTest, WritesRaceWithNothingTheUiThreadDoes)
{
    SwitchOn();
    std::atomic<bool> done{false};
    std::thread apply([&] {
        const std::uint8_t report[] = {3, 9, 0};
        int taken = 0;
        // All 200 writes may happen to fall in moments when the link is off. The loop therefore
        // goes on until at least one was taken, which the final check depends on.
        for (int i = 0; i < 200 || taken == 0; ++i)
            taken += link.Write(report, 3) == Delivery::Delivered;
        done = true;
    });
    // Each round ends with the link switched on, so the writer gets its chance to succeed and the
    // loop can end.
    while (!done) {
        link.Disconnect();
        SwitchOn();
    }
    // The writer must have finished before the fake's records are read and the fixture is
    // destroyed.
    apply.join();
    EXPECT_FALSE(gatt.writes().empty());
}

} // namespace
} // namespace velmorant
