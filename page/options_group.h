#pragma once

#include "page/settings_group.h"
#include "platform/mouse_settings.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace velmorant {

class PageContext;

namespace ui {
class Control;
} // namespace ui

// The labels' texts. The light-off timer counts half units, key debounce units of 2 ms.
QString LightOffLabelText(const QString& prefix, int light_off_timer, const QString& unit);
QString SleepTimerLabelText(const QString& prefix, int sleep_timer, const QString& unit);
QString KeyDebounceLabelText(int key_debounce);

// The polling rate, the light-off and sleep timers, key debounce, lift-off distance, ripple
// control, angle snap, move mode and the button to the system's mouse settings.
class OptionsGroup final : public SettingsGroup {
public:
    explicit OptionsGroup(PageContext& context,
                          std::function<void()> open_mouse_settings = OpenMouseSettings);

    void Init(ui::Window& window) override;
    void Show(const ProfileData& profile) override;
    bool Notify(const ui::Notification& notification) override;

    static constexpr int kPollingRateOptions = 4;
    static constexpr int kTwoOptions = 2;

private:
    template <std::size_t N>
    using Options = std::array<ui::Control*, N>;

    // A slider of the group, the profile field it sets and the label that shows the field.
    struct Slider {
        ui::Control* slider;
        ui::Control* label;
        LeInt32 ProfileData::*field;
    };

    void ShowPollingRateLabel(int polling_rate);
    std::array<Slider, 3> Sliders() const;
    void WriteSliderLabel(const Slider& slider, int value);
    // The current profile, empty while none is loaded.
    std::optional<ProfileData> LoadedProfile() const;
    bool OnSelectChanged(const ui::Control* sender);
    bool OnValueChanged(const ui::Control* sender);

    PageContext& context_;
    std::function<void()> open_mouse_settings_;
    ui::Window* window_ = nullptr;
    Options<kPollingRateOptions> polling_rate_{};
    Options<kTwoOptions> lift_off_distance_{};
    Options<kTwoOptions> ripple_control_{};
    Options<kTwoOptions> angle_snap_{};
    ui::Control* label_polling_rate_ = nullptr;
    ui::Control* slider_light_off_ = nullptr;
    ui::Control* label_light_off_ = nullptr;
    ui::Control* slider_sleep_timer_ = nullptr;
    ui::Control* label_sleep_timer_ = nullptr;
    ui::Control* slider_key_debounce_ = nullptr;
    ui::Control* label_key_debounce_ = nullptr;
    ui::Control* check_move_mode_ = nullptr;
    ui::Control* button_mouse_attribute_ = nullptr;
};

} // namespace velmorant
