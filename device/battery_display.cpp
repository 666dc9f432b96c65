/*
 * Keeps the battery state and pushes it to the view as a whole after each change. Reports from the
 * mouse clear the last-known mark, and the charging flag alone starts and stops the timer whose
 * ticks drive the animation.
 */
#include "device/battery_display.h"

#include "abi/messages.h"
#include "device/device_view.h"

namespace velmorant {

namespace {

constexpr int kFullLevel = 100;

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
    // Shows the value before advancing it, so a new charge begins at frame 0; a value of exactly
    // 100 is still shown, and anything above wraps to 0.
    view_.ShowChargeFrame(charge_value_);
    charge_value_ += kChargeAnimationStep;
    if (charge_value_ > kFullLevel)
        charge_value_ = 0;
}

void BatteryDisplay::SetCharging(bool charging)
{
    // Repeated charging reports must not set a running animation back to 0.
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
    view_.ShowBattery(level_, charging_ ? ChargeState::Charging : ChargeState::NotCharging,
                      last_known_);
}

} // namespace velmorant
