// Status words from the mouse, by cable, receiver or Bluetooth LE, in any order and with any
// value: what they record in the profile stays a profile the program could have made itself
// (sanitizing changes nothing) and its reports are still ones the mouse takes.

#include "device/device_link.h"
#include "device/status_handler.h"
#include "device/unavailable_ble_link.h"
#include "fuzz/fuzz_support.h"
#include "profile/profile_defaults.h"
#include "profile/sanitize_profile.h"
#include "protocol/status_word.h"
#include "tests/device/link_fake_view.h"

namespace velmorant {
namespace {

// One word: the road and the cable's state, the code's kind, the value (two bytes).
constexpr std::size_t kWordBytes = 4;

void CheckRecorded(const ProfileData& profile)
{
    ProfileData sanitized = profile;
    SanitizeProfile(sanitized);
    FUZZ_CHECK(fuzz::SameBytes(sanitized, profile));
}

} // namespace
} // namespace velmorant

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    testing::FakeDeviceView view;
    CFeatureDriver wired_driver;
    CFeatureDriver receiver_driver;
    UnavailableBleLink ble_link;
    const VelmorantWindow main_window{nullptr, nullptr};
    DeviceLink link(DeviceLinkPorts{
        .view = view,
        .main_window = main_window,
        .wired_driver = wired_driver,
        .receiver_driver = receiver_driver,
        .ble_link = ble_link,
        .exe_folder = {},
        .apply = [] {},
        .ble_mouse_present = [] { return false; },
    });
    ProfileSession session([](const StoreImage&) { return true; });
    ProfileList profiles;
    profiles.push_back(std::make_unique<ProfileData>());
    MakeNewProfile(*profiles.back(), u"Fuzz");
    session.Load(std::move(profiles), std::vector<std::uint8_t>(kProfileHeadSize, 0));
    StatusHandler handler(link, view, session);

    for (std::size_t at = 0; at + kWordBytes <= size; at += kWordBytes) {
        const std::uint8_t road = data[at];
        const auto code = static_cast<std::uint16_t>((data[at + 1] << 8) | 0x13);
        const auto value = static_cast<std::uint16_t>(data[at + 2] | (data[at + 3] << 8));
        link.state().wired_state = (road & 2) != 0 ? 1 : 2;
        if ((road & 1) != 0)
            handler.HandleBleStatus(code, value);
        else if (code >= kFirstStatusCode && code <= kLastStatusCode)
            handler.HandleDeviceStatus(code, value);
    }
    const ProfileData current = session.CurrentProfile();
    CheckRecorded(current);
    CheckRecorded(session.AppliedProfile());
    fuzz::CheckReportsPassTheMouse(current);
    return 0;
}
