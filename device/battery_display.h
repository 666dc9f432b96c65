#pragma once

#include <optional>

namespace velmorant {

class DeviceView;

// The power section: the last level the mouse reported (none until it has: "—" and an empty
// bar), whether it charges, and whether the level is only the last known one while the mouse
// sleeps or is out of reach. One charge animation at most runs, and only while charging.
class BatteryDisplay {
public:
    explicit BatteryDisplay(DeviceView& view) : view_(view) {}

    // Not charging, at a level 0..100 when the mouse told one; else the last level stays.
    void ShowLevel(std::optional<int> level);
    // Charging, with its level when the mouse told it.
    void ShowCharging(std::optional<int> level);
    // Full: the animation stops at 100.
    void ShowFull();
    // The mouse sleeps or is out of reach (true), or talks again (false).
    void SetLastKnown(bool last_known);
    // No mouse to tell: back to no level.
    void Forget();
    // One step of the charge animation.
    void OnAnimationTick();

    const std::optional<int>& level() const { return level_; }
    bool charging() const { return charging_; }
    int charge_value() const { return charge_value_; }

private:
    void SetCharging(bool charging);
    void Refresh();

    DeviceView& view_;
    std::optional<int> level_;
    bool charging_ = false;
    bool last_known_ = false;
    int charge_value_ = 0;
};

} // namespace velmorant
