#include "device/battery_display.h"

#include "abi/messages.h"
#include "device/device_controls.h"
#include "device/device_view.h"

#include <string>

namespace velmorant {

namespace {

constexpr int kFullLevel = 100;
constexpr int kAnimationStep = 2;
// What the bar and the icon show while no level is known.
constexpr int kNoBarValue = 0;
constexpr int kNoIconValue = -1;

} // namespace

void BatteryDisplay::ShowLevel(std::optional<int> level)
{
    if (level)
        level_ = level;
    // The mouse has just spoken: what it said is not merely the last known.
    last_known_ = false;
    SetCharging(false);
    Refresh();
}

void BatteryDisplay::ShowCharging(std::optional<int> level)
{
    if (level)
        level_ = level;
    last_known_ = false;
    SetCharging(true);
    Refresh();
}

void BatteryDisplay::ShowFull()
{
    ShowLevel(kFullLevel);
}

void BatteryDisplay::SetLastKnown(bool last_known)
{
    if (last_known_ == last_known)
        return;
    last_known_ = last_known;
    Refresh();
}

void BatteryDisplay::Forget()
{
    level_.reset();
    last_known_ = false;
    SetCharging(false);
    Refresh();
}

void BatteryDisplay::OnAnimationTick()
{
    view_.SetProgressValue(kPowerProgress, charge_value_);
    charge_value_ += kAnimationStep;
    if (charge_value_ > kFullLevel)
        charge_value_ = 0;
}

void BatteryDisplay::SetCharging(bool charging)
{
    if (charging == charging_)
        return;
    charging_ = charging;
    if (charging) {
        charge_value_ = 0;
        view_.StartWindowTimer(TIMER_CHARGE_ANIMATION, kChargeAnimationMs);
    } else {
        view_.StopWindowTimer(TIMER_CHARGE_ANIMATION);
    }
}

void BatteryDisplay::Refresh()
{
    view_.SetProgressValue(kPowerIcon, level_.value_or(kNoIconValue));
    if (!charging_)
        view_.SetProgressValue(kPowerProgress, level_.value_or(kNoBarValue));
    if (!level_) {
        if (charging_)
            view_.SetLabelLanguageText(kPowerLabel, kChargingText);
        else
            view_.SetLabelText(kPowerLabel, kNoLevelText);
        return;
    }
    if (charging_)
        view_.SetLabelLanguageNumber(kPowerLabel, kLevelChargingText, *level_);
    else if (last_known_)
        view_.SetLabelLanguageNumber(kPowerLabel, kLevelLastKnownText, *level_);
    else
        view_.SetLabelText(kPowerLabel, std::to_string(*level_) + "%");
}

} // namespace velmorant
