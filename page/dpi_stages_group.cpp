/*
 * Connects the rows of DPI controls to the current profile. Init finds the controls and registers
 * handlers by control name; Notify sends each event to its handler, which edits the profile
 * through the session and then brings the affected controls back in line with it. The profile
 * stores steps, while labels and edits show the DPI computed from them. Init has to come before
 * Show and Notify, since until then there are no controls and no handlers.
 */
#include "page/dpi_stages_group.h"

#include "dialogs/dpi_color_wnd.h"
#include "page/control_group.h"
#include "page/page_context.h"
#include "profile/dpi_stage_switch.h"
#include "profile/dpi_step.h"
#include "profile/profile_defaults.h"
#include "protocol/profile_session.h"
#include "ui/control.h"
#include "ui/keep_digits_only.h"
#include "ui/leading_integer.h"
#include "ui/window.h"

#include <QString>

#include <algorithm>

namespace velmorant {

namespace {

// The label and the edit both use this text, and OnDpiTyped compares with it to see whether the
// edit was changed, so all of them must keep the same format.
QString DpiText(int step)
{
    return QString::number(DpiFromStepValue(step));
}

} // namespace

DpiStagesGroup::DpiStagesGroup(PageContext& context) : context_(context) {}

void DpiStagesGroup::Init(ui::Window& window)
{
    window_ = &window;
    FindNumbered(window, u"ms_1_option_dpi_step_%1", options_);
    // Stages count from 0 in the profile and in the handlers, while the control names count from
    // 1: stage 0 belongs to "ms_1_slider_dpi_1".
    for (int k = 0; k < kDpiStages; ++k) {
        Stage& stage = stages_[static_cast<std::size_t>(k)];
        stage.slider = FindNumbered(window, u"ms_1_slider_dpi_%1", k);
        stage.label = FindNumbered(window, u"ms_1_label_dpi_%1", k);
        stage.colour = FindNumbered(window, u"ms_1_btn_dpi_color_%1", k);
        stage.edit = FindNumbered(window, u"ms_1_edit_dpi_%1", k);
        stage.on_switch = FindNumbered(window, u"ms_1_check_dpi_enable_%1", k);

        notify_map_
            .On(QStringLiteral("valuechanged"), NumberedName(u"ms_1_slider_dpi_%1", k),
                [this, k](const ui::Notification& n) { OnSliderMoved(k, n.sender->Value()); })
            .On(QStringLiteral("textchanged"), NumberedName(u"ms_1_edit_dpi_%1", k),
                [](const ui::Notification& n) { KeepDigitsOnly(*n.sender); })
            .On(QStringLiteral("killfocus"), NumberedName(u"ms_1_edit_dpi_%1", k),
                [this, k](const ui::Notification&) { OnDpiTyped(k); })
            .On(QStringLiteral("return"), NumberedName(u"ms_1_edit_dpi_%1", k),
                [this, k](const ui::Notification&) { OnDpiTyped(k); })
            .On(QStringLiteral("selectchanged"), NumberedName(u"ms_1_option_dpi_step_%1", k),
                [this, k](const ui::Notification&) { OnStageChosen(k); })
            .On(QStringLiteral("click"), NumberedName(u"ms_1_btn_dpi_color_%1", k),
                [this, k](const ui::Notification&) { OnColourClicked(k); })
            .On(QStringLiteral("checkclick"), NumberedName(u"ms_1_check_dpi_enable_%1", k),
                [this, k](const ui::Notification& n) { OnStageSwitched(k, n.wparam != 0); });
    }
    // These two buttons serve all stages together and are registered once, outside the loop.
    notify_map_
        .On(QStringLiteral("click"), QStringLiteral("ms_1_btn_apply_dpi"),
            [this](const ui::Notification&) { context_.RequestApply(); })
        .On(QStringLiteral("click"), QStringLiteral("ms_1_btn_reset_dpi"),
            [this](const ui::Notification&) { OnReset(); });
}

void DpiStagesGroup::Show(const ProfileData& profile)
{
    // Works from the profile it is given, not from the session's, and each setter skips a missing
    // control.
    for (int k = 0; k < kDpiStages; ++k) {
        ShowStageRow(profile, k);
        SetBackgroundColour(stages_[static_cast<std::size_t>(k)].colour,
                            profile.dpi_colors[k].ToArgb());
    }
    ShowStage(profile.dpi_stage);
}

void DpiStagesGroup::ShowStageRow(const ProfileData& profile, int stage)
{
    const Stage& controls = stages_[static_cast<std::size_t>(stage)];
    // The slider's lower end follows this step: 0 gives a range from 0, while kMinDpiStep or
    // anything above it gives the usual range from kMinDpiStep.
    const int step = profile.dpi_x[stage];
    const bool on = IsDpiStageOn(profile, stage);
    // A stage without a value shows 0 at the slider's start rather than 50 DPI beside "0".
    if (controls.slider != nullptr)
        controls.slider->SetRange(std::clamp(step, 0, kMinDpiStep), kMaxDpiStep);
    // Set after the range, so that a step of 0 already lies within it.
    SetSliderValue(controls.slider, step);
    ShowDpi(stage, step);
    // The switch itself is not greyed with the rest of the row, or a stage that is off could not
    // be turned on again.
    SetChecked(controls.on_switch, on);
    SetEnabled(controls.slider, on);
    SetEnabled(controls.edit, on);
    SetEnabled(options_[static_cast<std::size_t>(stage)], on);
}

void DpiStagesGroup::ShowStage(int current)
{
    SelectOption(options_, current);
}

bool DpiStagesGroup::Notify(const ui::Notification& notification)
{
    // Handlers use the sender without a check, so a notification without one must stop here.
    return notification.sender != nullptr && notify_map_.Dispatch(notification);
}

void DpiStagesGroup::ShowDpi(int stage, int step)
{
    const Stage& controls = stages_[static_cast<std::size_t>(stage)];
    SetText(controls.label, DpiText(step));
    SetText(controls.edit, DpiText(step));
}

// The slider already stands at the new step, so only the texts need to follow.
void DpiStagesGroup::OnSliderMoved(int stage, int step)
{
    context_.session().Edit([&](ProfileData& profile) { profile.dpi_x[stage] = step; });
    ShowDpi(stage, step);
}

// Runs on the return key and again when the edit loses focus. Once the first run has stored the
// step and rewritten the text, the second finds the text equal to the stored value and does
// nothing.
void DpiStagesGroup::OnDpiTyped(int stage)
{
    const Stage& controls = stages_[static_cast<std::size_t>(stage)];
    if (controls.edit == nullptr)
        return;
    const QString text = controls.edit->Text();
    // Leaving an edit that was not changed keeps the stage as it is: a stage without a value
    // (0) would otherwise become 50 DPI just by passing through its edit.
    const int stored = context_.session().CurrentProfile().dpi_x[stage];
    if (text == DpiText(stored))
        return;
    // The typed number becomes a step, and the slider and both texts are then set from that step,
    // so the edit shows the DPI that was stored, which may differ from what was typed.
    const int step = StepValueFromDpi(LeadingInteger(text));
    context_.session().Edit([&](ProfileData& profile) { profile.dpi_x[stage] = step; });
    SetSliderValue(controls.slider, step);
    ShowDpi(stage, step);
}

void DpiStagesGroup::OnStageChosen(int stage)
{
    const ProfileData& shown = context_.session().CurrentProfile();
    // The click has already moved the selection to the refused stage, so it is put back to the
    // profile's current one. ShowStage does not notify, so this handler is not entered again.
    if (!IsDpiStageOn(shown, stage)) {
        ShowStage(shown.dpi_stage);
        return;
    }
    context_.session().Edit([&](ProfileData& profile) { profile.dpi_stage = stage; });
    context_.RequestApply();
}

void DpiStagesGroup::OnStageSwitched(int stage, bool on)
{
    // Carries the result out of the lambda: SwitchDpiStage can refuse the change, and Edit is
    // expected to have run the lambda when it returns.
    bool switched = false;
    context_.session().Edit(
        [&](ProfileData& profile) { switched = SwitchDpiStage(profile, stage, on); });
    const ProfileData& profile = context_.session().CurrentProfile();
    // Redrawn even after a refusal, because the user's click has already flipped the switch on
    // screen and it must return to the profile's state.
    ShowStageRow(profile, stage);
    if (!switched)
        return;
    // The current stage is read from the edited profile and selected again, so the options stay
    // right if the switch moved it.
    ShowStage(profile.dpi_stage);
    context_.RequestApply();
}

void DpiStagesGroup::OnColourClicked(int stage)
{
    ui::Control* button = stages_[static_cast<std::size_t>(stage)].colour;
    if (button == nullptr || window_ == nullptr)
        return;
    // The picker starts from the profile's colour, not from what the button happens to show.
    const std::uint32_t shown = context_.session().CurrentProfile().dpi_colors[stage].ToArgb();
    const std::optional<std::uint32_t> chosen = PickColour(*window_, *button, shown);
    if (!chosen)
        return;
    const Colour colour = Colour::FromArgb(*chosen);
    context_.session().Edit([&](ProfileData& profile) { profile.dpi_colors[stage] = colour; });
    // Painted from the converted colour, as Show does, so the button looks the same after the
    // profile is shown again.
    button->SetBackgroundColour(colour.ToArgb());
    context_.RequestApply();
}

void DpiStagesGroup::OnReset()
{
    context_.session().Edit(ResetDpi);
    // Redraws every row, colour and the current stage, so this need not know which fields ResetDpi
    // changes.
    Show(context_.session().CurrentProfile());
    context_.RequestApply();
}

} // namespace velmorant
