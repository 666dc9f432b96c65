#pragma once

#include "page/settings_group.h"
#include "profile/profile_data.h"
#include "ui/notify_map.h"

#include <array>

namespace velmorant {

class PageContext;

namespace ui {
class Control;
}

// The eight DPI stages of the settings page: per stage a slider, a label and an edit with its
// DPI, an option that makes it the current stage, a colour button and a switch that turns the
// stage on or off; and the buttons that apply and restore the stages. Sliders and typed DPIs
// change the profile without an apply; a stage, a switch, a confirmed colour, the apply button
// and the reset ask for one at once. A stage that is off is greyed and cannot be made current.
class DpiStagesGroup final : public SettingsGroup {
public:
    explicit DpiStagesGroup(PageContext& context);

    void Init(ui::Window& window) override;
    void Show(const ProfileData& profile) override;
    bool Notify(const ui::Notification& notification) override;

    // Selects the option of stage 0..7 without a notification; any other stage clears them all.
    void ShowStage(int current);

private:
    struct Stage {
        ui::Control* slider = nullptr;
        ui::Control* label = nullptr;
        ui::Control* colour = nullptr;
        ui::Control* edit = nullptr;
        ui::Control* on_switch = nullptr;
    };

    void OnSliderMoved(int stage, int step);
    void OnDpiTyped(int stage);
    void OnStageChosen(int stage);
    void OnColourClicked(int stage);
    void OnStageSwitched(int stage, bool on);
    void OnReset();
    void ShowDpi(int stage, int step);
    void ShowStageRow(const ProfileData& profile, int stage);

    PageContext& context_;
    ui::Window* window_ = nullptr;
    std::array<Stage, kDpiStages> stages_{};
    std::array<ui::Control*, kDpiStages> options_{};
    ui::NotifyMap notify_map_;
};

} // namespace velmorant
