/*
 * Turns decoded status words into display updates, profile changes and the acknowledgement flag.
 * Battery words go to the display, in a form that depends on how the mouse is connected, and the
 * rest pass through HandleChange, which the driver and Bluetooth LE entry points share. There a
 * DPI stage or polling code that is out of range is dropped before it reaches the session. For an
 * accepted change the profile is recorded first and the view is told afterwards.
 */
#include "device/status_handler.h"

#include "abi/messages.h"
#include "profile/dpi_stage_switch.h"
#include "profile/profile_data.h"
#include "protocol/polling_report.h"
#include "protocol/status_word.h"

#include <algorithm>
#include <optional>

namespace velmorant {

namespace {

constexpr int kFullLevel = 100;
constexpr std::uint16_t kLastRecord80Value = 5;

// The level of a battery status, when it is one.
std::optional<int> ReportedLevel(std::uint16_t value)
{
    // 100 still counts as a level; 101 becomes nullopt, which callers hand to the display as "no
    // level" instead of a wrong number.
    const int level = BatteryLevel(value);
    return level <= kFullLevel ? std::optional<int>(level) : std::nullopt;
}

// A code that is not one of the polling-rate codes names no choice.
std::optional<int> PollingRateFromCode(std::uint16_t code)
{
    const auto found = std::find(kPollingRateCodes.begin(), kPollingRateCodes.end(), code);
    if (found == kPollingRateCodes.end())
        return std::nullopt;
    // The position in kPollingRateCodes is what the profile stores, so the order of that table
    // gives polling_rate its meaning: the third code yields 2.
    return static_cast<int>(found - kPollingRateCodes.begin());
}

} // namespace

StatusHandler::StatusHandler(DeviceLink& link, DeviceView& view, ProfileSession& session)
    : link_(link), view_(view), session_(session)
{}

void StatusHandler::HandleDeviceStatus(std::uint16_t code, std::uint16_t value)
{
    if (code != kStatusBattery) {
        HandleChange(code, value);
        return;
    }
    link_.NoteBatteryStatus();
    // The display follows the cable's state when the word is handled, not the road it came by:
    // with the cable attached, a receiver's word is shown as a wired one too.
    if (link_.state().wired_state == kAttached)
        ShowWiredBattery(value);
    else
        ShowReceiverBattery(value);
}

void StatusHandler::HandleBleStatus(std::uint16_t code, std::uint16_t value)
{
    if (code == kStatusBattery)
        ShowBleBattery(value);
    else
        HandleChange(code, value);
}

void StatusHandler::ShowBattery(int level)
{
    link_.battery().ShowLevel(level);
}

void StatusHandler::ShowWiredBattery(std::uint16_t value)
{
    // On the cable the mouse charges until it reports full.
    if (BatteryChargeState(value) == kChargeFull)
        link_.battery().ShowFull();
    else
        link_.battery().ShowCharging(ReportedLevel(value));
}

void StatusHandler::ShowReceiverBattery(std::uint16_t value)
{
    // Only charging is singled out here; full and the rest show as a plain level. That level is
    // clamped, so 120 shows as 100, where ReportedLevel would give nothing.
    if (BatteryChargeState(value) == kChargeCharging)
        link_.battery().ShowCharging(ReportedLevel(value));
    else
        ShowBattery(std::min(BatteryLevel(value), kFullLevel));
}

void StatusHandler::ShowBleBattery(std::uint16_t value)
{
    BatteryDisplay& battery = link_.battery();
    // Unlike on the cable, a mouse that is neither full nor charging has its own case here, since
    // over Bluetooth LE it may simply be running on its battery.
    switch (BatteryChargeState(value)) {
    case kChargeFull:
        battery.ShowFull();
        break;
    case kChargeCharging:
        battery.ShowCharging(ReportedLevel(value));
        break;
    default:
        // A level beyond 100 says nothing: the last one stays.
        battery.ShowLevel(ReportedLevel(value));
        break;
    }
}

void StatusHandler::HandleChange(std::uint16_t code, std::uint16_t value)
{
    // Bluetooth LE words come here without the range check that StatusRouter::Route makes for the
    // driver messages.
    if (!IsStatusCode(code))
        return;
    switch (code) {
    case kStatusDpiStage:
        // Stages are counted from 1 here and from 0 in the profile, so a value of 0 would become
        // index -1 in RecordDpiStage.
        if (value >= 1 && value <= kDpiStages)
            RecordDpiStage(value);
        break;
    case kStatusPollingRate:
        RecordPollingRate(value);
        break;
    case kStatusAcknowledge:
        // Only the low byte decides: 0x0100 sets the flag to 1, 0x0001 sets it to 0 and so takes
        // back an earlier acknowledgement.
        link_.state().write_acknowledged = (value & 0xFF) == 0 ? 1 : 0;
        break;
    case kStatusLightEffect:
        // The effect is in bits 4 to 7, giving 0 to 15: 0x0035 yields 3.
        RecordLightEffect((value >> 4) & 0x0F);
        break;
    case kStatusRecord80:
        // Values 1 to 5 reach Record with a change that alters no field; others are ignored.
        if (value >= 1 && value <= kLastRecord80Value)
            session_.Record([](ProfileData&) {});
        break;
    case kStatusAccepted60:
    default:
        break;
    }
}

void StatusHandler::RecordDpiStage(int stage)
{
    // Everything below needs a current profile, so an empty session ends here.
    if (session_.profile_count() == 0)
        return;
    if (!IsDpiStageOn(session_.CurrentProfile(), stage - 1)) {
        // A mouse that held this profile's stages would have skipped a stage that is off: it is
        // out of step, so the stage does not become current and the stages go out to it again.
        session_.NoteMouseState([stage](ProfileData& applied) { applied.dpi_stage = stage - 1; });
        view_.PostToMainWindow(MSG_APPLY_REQUEST, 0, 0);
        return;
    }
    session_.Record([stage](ProfileData& profile) { profile.dpi_stage = stage - 1; });
    // The view gets the stage counted from 1, the profile from 0: stage 2 is stored as 1 and its
    // popup value is dpi_x[1].
    const int step_value = session_.CurrentProfile().dpi_x[stage - 1];
    view_.ShowDpiStage(stage);
    view_.PostToMainWindow(MSG_DPI_POPUP, 0, step_value);
}

void StatusHandler::RecordPollingRate(std::uint16_t value)
{
    const std::optional<int> rate = PollingRateFromCode(value);
    if (!rate)
        return;
    session_.Record([rate = *rate](ProfileData& profile) { profile.polling_rate = rate; });
}

void StatusHandler::RecordLightEffect(int effect)
{
    session_.Record([effect](ProfileData& profile) { profile.light_mode = effect; });
    view_.ShowLightEffect(effect);
    view_.UpdateLightSections();
}

} // namespace velmorant
