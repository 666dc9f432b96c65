// The main window in-process against the virtual mouse over Bluetooth LE: BlueZ played by the
// virtual mouse on a bus of the test's own, with the cable and the receiver beside it.

#include "app/main_wnd.h"
#include "device/ble_device_ids.h"
#include "device/connection_state.h"
#include "page/apply_ring.h"
#include "platform/bluez_gatt_system.h"
#include "profile/profile_store.h"
#include "protocol/apply_reports.h"
#include "protocol/long_report_chunks.h"
#include "protocol/profile_session.h"
#include "protocol/report.h"
#include "tests/page/page_end_to_end.h"
#include "tests/support/file_bytes.h"
#include "tests/support/mouse_log.h"
#include "tests/support/private_bus.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/skin_resources.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"
#include "ui/control.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using velmorant::testing::ScopedEnvironment;
using velmorant::testing::WaitFor;

// What a full apply of this profile puts on one wire: "cable" and "receiver" carry the long
// reports as chunks, "ble" every report whole but the polling rate.
std::vector<Bytes> ExpectedWrites(const ProfileData& profile, const std::string& wire)
{
    std::vector<Bytes> writes;
    for (const Report& report : ReportsForApply(profile, profile, true)) {
        if (wire == "ble" && report.kind() == kPollingReport)
            continue;
        if (wire == "ble" || report.kind() != kLongReportId) {
            writes.emplace_back(report.bytes.begin(), report.bytes.begin() + report.length);
            continue;
        }
        for (const Chunk& chunk :
             ChunkLongReport(report.view(), wire == "cable" ? Wire::Cable : Wire::Receiver))
            writes.emplace_back(chunk.begin(), chunk.end());
    }
    return writes;
}

class BleEndToEndTest : public velmorant::testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        RegisterApplyRing(resources);
        ASSERT_TRUE(bus.running());
    }

    void TearDown() override
    {
        window.reset();
        bluez.reset();
        ProgramSkinTest::TearDown();
    }

    // The virtual mouse with these wires attached ("--cable", "--receiver", "--ble"), then the
    // main window against it.
    void Start(std::vector<std::string> attached)
    {
        attached.insert(attached.end(), {"--bus", bus.address(), "--log", Log().string()});
        mouse.emplace(folder.path() / "mouse.sock", attached);
        ASSERT_TRUE(mouse->running());
        mouse_socket.emplace("VELMORANT_VIRTUAL_MOUSE", mouse->socket().string());
        system_bus.emplace("DBUS_SYSTEM_BUS_ADDRESS", bus.address());
        bluez = std::make_unique<BluezGattSystem>();
        const fs::path runtime = velmorant::testing::RuntimeFolder();
        window = std::make_unique<CMainWnd>(MainWndOptions{
            .exe_folder = runtime,
            .page = {.exe_folder = runtime,
                     .data_folder = DataFolder(),
                     .ble_mouse_present =
                         [this] { return bluez->DeviceUp(kBleHidVendorId, kBleHidProductId); },
                     .gatt = bluez.get()},
            .bluez = bluez.get(),
        });
        ASSERT_TRUE(window->Create(resources, nullptr, QString(), ui::kWindowFrameless));
        // Never painted: what waits for the first frame runs now.
        window->RunAfterFirstPaint();
        ASSERT_TRUE(WaitFor([&] { return window->device_connected() == 1; }, true));
    }

    // Waits until the program has nothing left to send and the mouse's log stands still: the
    // program applies by itself on arrival and on a change of transport.
    void WaitUntilSettled()
    {
        std::size_t lines = 0;
        auto still_since = std::chrono::steady_clock::now();
        ASSERT_TRUE(WaitFor(
            [&] {
                const ProfileSession& session = window->page().session();
                const std::size_t now = Writes("cable").size() + Writes("receiver").size() +
                                        Writes("ble").size();
                if (now != lines || session.full_apply() || session.HasPending()) {
                    lines = now;
                    still_since = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - still_since >
                       std::chrono::milliseconds(1500);
            },
            true));
    }

    void ClickFullApply()
    {
        window->page().session().SetFullApply();
        QTest::mouseClick(&window->FindControl(u"ms_1_apply_btn")->widget(), Qt::LeftButton);
    }

    const ConnectionState& State() const { return window->page().link().state(); }
    ProfileData Current() const { return window->page().session().CurrentProfile(); }
    fs::path DataFolder() const { return folder.path() / "Data"; }
    fs::path Log() const { return folder.path() / "mouse.log"; }
    std::vector<Bytes> Writes(const std::string& wire) const
    {
        return velmorant::testing::LoggedWrites(Log(), wire);
    }

    std::optional<ProfileData> Stored() const
    {
        const Bytes bytes = velmorant::testing::ReadBytes(ProfileStorePath(DataFolder()));
        if (bytes.size() != kProfileHeadSize + kProfileDataSize)
            return std::nullopt;
        ProfileData profile;
        std::memcpy(&profile, bytes.data() + kProfileHeadSize, sizeof profile);
        return profile;
    }

    velmorant::testing::TempFolder folder;
    velmorant::testing::PrivateBus bus{folder.path()};
    std::optional<velmorant::testing::VirtualMouseProcess> mouse;
    std::optional<ScopedEnvironment> mouse_socket;
    std::optional<ScopedEnvironment> system_bus;
    std::unique_ptr<BluezGattSystem> bluez;
    std::unique_ptr<CMainWnd> window;
};

TEST_F(BleEndToEndTest, AFullApplyGoesOutAndTheMouseIsHeard)
{
    Start({"--ble"});
    EXPECT_EQ(State().ble_connected, 1);
    WaitUntilSettled();
    const std::size_t before = Writes("ble").size();
    const std::vector<Bytes> expected = ExpectedWrites(Current(), "ble");
    ClickFullApply();
    ASSERT_TRUE(WaitFor([&] { return Writes("ble").size() >= before + expected.size(); }, true));
    const std::vector<Bytes> written = Writes("ble");
    EXPECT_EQ(
        std::vector<Bytes>(written.begin() + static_cast<std::ptrdiff_t>(before), written.end()),
        expected);

    // An empty notification carries no status word: nothing changes, and the press after it
    // is still heard and recorded in the store.
    const ProfileData unpressed = Current();
    ASSERT_NE(unpressed.dpi_stage, 2);
    EXPECT_EQ(mouse->Control({"ble-notify"}).exit_code, 0);
    EXPECT_EQ(mouse->Control({"press-dpi", "3"}).exit_code, 0);
    ASSERT_TRUE(WaitFor([&] { return Current().dpi_stage == 2; }, true));
    ProfileData pressed = unpressed;
    pressed.dpi_stage = 2;
    const ProfileData after = Current();
    EXPECT_EQ(std::memcmp(&pressed, &after, sizeof pressed), 0);
    EXPECT_TRUE(WaitFor([&] { return Stored() && Stored()->dpi_stage == 2; }, true));

    // Gone over Bluetooth LE, the mouse is gone: writes stop, and it is found again on return.
    EXPECT_EQ(mouse->Control({"detach", "ble"}).exit_code, 0);
    EXPECT_TRUE(WaitFor([&] { return window->device_connected() == 0; }, true));
    EXPECT_EQ(mouse->Control({"attach", "ble"}).exit_code, 0);
    EXPECT_TRUE(WaitFor([&] { return window->device_connected() == 1; }, true));
    EXPECT_EQ(mouse->Control({"press-dpi", "4"}).exit_code, 0);
    EXPECT_TRUE(WaitFor([&] { return Current().dpi_stage == 3; }, true));
}

struct Step {
    const char* detach; // before the apply, or null
    const char* wire; // where the apply goes
};

struct Scenario {
    const char* name;
    std::vector<std::string> attached;
    std::vector<Step> steps;
};

class TransportChoiceTest : public BleEndToEndTest,
                            public ::testing::WithParamInterface<Scenario> {};

// Cable first, then the receiver while its mouse is heard from, then Bluetooth LE: each removed
// in turn hands the next apply to the one after it.
TEST_P(TransportChoiceTest, TheApplyGoesByTheFirstTransportUp)
{
    Start(GetParam().attached);
    const std::vector<Step>& steps = GetParam().steps;
    for (const Step& step : steps) {
        if (step.detach != nullptr) {
            EXPECT_EQ(mouse->Control({"detach", step.detach}).exit_code, 0);
            ASSERT_TRUE(WaitFor(
                [&] {
                    return (std::string(step.detach) == "cable"
                                ? State().wired_state
                                : State().receiver_state) == kDetached;
                },
                true))
                << step.detach;
        }
        if (std::string(step.wire) == "receiver") {
            ASSERT_TRUE(WaitFor([&] { return State().wireless_online == 1; }, true));
        }
        WaitUntilSettled();
        const std::size_t cable = Writes("cable").size();
        const std::size_t receiver = Writes("receiver").size();
        const std::size_t ble = Writes("ble").size();
        const std::size_t before = Writes(step.wire).size();
        const std::vector<Bytes> expected = ExpectedWrites(Current(), step.wire);
        ClickFullApply();
        ASSERT_TRUE(
            WaitFor([&] { return Writes(step.wire).size() >= before + expected.size(); }, true))
            << step.wire;
        const std::vector<Bytes> written = Writes(step.wire);
        EXPECT_EQ(std::vector<Bytes>(written.begin() + static_cast<std::ptrdiff_t>(before),
                                     written.end()),
                  expected)
            << step.wire;
        for (const auto& [wire, count] :
             {std::pair{"cable", cable}, std::pair{"receiver", receiver}, std::pair{"ble", ble}}) {
            if (wire != std::string(step.wire)) {
                EXPECT_EQ(Writes(wire).size(), count) << step.wire << " and " << wire;
            }
        }
    }
    EXPECT_EQ(mouse->Control({"detach", "ble"}).exit_code, 0);
    EXPECT_TRUE(WaitFor([&] { return window->device_connected() == 0; }, true));
}

INSTANTIATE_TEST_SUITE_P(
    Attached, TransportChoiceTest,
    ::testing::Values(
        Scenario{"AllThree",
                 {"--cable", "--receiver", "--ble"},
                 {{nullptr, "cable"}, {"cable", "receiver"}, {"receiver", "ble"}}},
        Scenario{"CableAndBle", {"--cable", "--ble"}, {{nullptr, "cable"}, {"cable", "ble"}}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmorant
