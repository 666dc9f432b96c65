/*
 * Links a block of controls to the current profile in both directions. Init looks the controls up,
 * Show writes a profile's fields into them, and Notify turns a user's change into an edit of the
 * session's profile followed by a request to apply it. Option buttons and the move-mode box ask
 * for that at once, the sliders after a delay that restarts with further movement. One table pairs
 * each slider with its label and its field, and both directions walk it.
 */
#include "page/options_group.h"

#include "page/control_group.h"
#include "page/page_context.h"
#include "protocol/profile_session.h"
#include "ui/control.h"
#include "ui/notification.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <cstdint>
#include <optional>
#include <span>

namespace velmorant {

namespace {

// The language keys of the polling rates 0..3.
constexpr std::array<QStringView, OptionsGroup::kPollingRateOptions> kPollingRateKeys = {
    u"prate_1_text", u"prate_2_text", u"prate_3_text", u"prate_4_text"};

} // namespace

QString LightOffLabelText(const QString& prefix, int light_off_timer, const QString& unit)
{
    // Half units in single precision, printed with one decimal: 3 is "1.5", 4 is "2.0".
    const float value = static_cast<float>(light_off_timer) * 0.5f;
    // Prefix and number are joined without a space, so a gap between them has to come from the
    // prefix. The three-argument arg replaces in one pass, so a percent sign in a translated text
    // is not taken for a placeholder.
    return QStringLiteral("%1%2 %3").arg(prefix, QString::number(value, 'f', 1), unit);
}

QString SleepTimerLabelText(const QString& prefix, int sleep_timer, const QString& unit)
{
    return QStringLiteral("%1%2 %3").arg(prefix, QString::number(sleep_timer), unit);
}

// A stored 4 reads "8 MS".
QString KeyDebounceLabelText(int key_debounce)
{
    // Wide enough for any stored value, so a corrupt field gives a large number, not overflow.
    return QStringLiteral("%1 MS").arg(std::int64_t{key_debounce} * 2);
}

OptionsGroup::OptionsGroup(PageContext& context, std::function<void()> open_mouse_settings)
    : context_(context), open_mouse_settings_(std::move(open_mouse_settings))
{}

void OptionsGroup::Init(ui::Window& window)
{
    // Kept for its text resources: until this is set, WriteSliderLabel writes nothing.
    window_ = &window;
    // A control's position in its array is the value stored in the profile, so the numbered names
    // must follow the order of the field's values.
    FindNumbered(window, u"ms_1_btn_prate_%1", polling_rate_);
    FindNumbered(window, u"ms_1_option_lift_of_distance_%1", lift_off_distance_);
    FindNumbered(window, u"ms_1_option_ripple_control_%1", ripple_control_);
    FindNumbered(window, u"ms_1_option_angle_snap_%1", angle_snap_);
    label_polling_rate_ = window.FindControl(u"ms_1_label_prate");
    slider_light_off_ = window.FindControl(u"ms_1_slider_light_off");
    label_light_off_ = window.FindControl(u"ms_1_label_light_off");
    slider_sleep_timer_ = window.FindControl(u"ms_1_slider_sleep_timer");
    label_sleep_timer_ = window.FindControl(u"ms_1_label_sleep_timer");
    slider_key_debounce_ = window.FindControl(u"ms_1_slider_key_debounce");
    label_key_debounce_ = window.FindControl(u"ms_1_label_key_debounce");
    check_move_mode_ = window.FindControl(u"ms_1_check_movemode");
    button_mouse_attribute_ = window.FindControl(u"ms_1_btn_mouse_attribute");
}

// The move-mode box keeps its state from profile to profile: no profile sets it.
void OptionsGroup::Show(const ProfileData& profile)
{
    SelectOption(polling_rate_, profile.polling_rate);
    ShowPollingRateLabel(profile.polling_rate);
    SelectOption(lift_off_distance_, profile.lift_off_distance);
    SelectOption(ripple_control_, profile.ripple_control);
    SelectOption(angle_snap_, profile.angle_snap);
    const std::array sliders = Sliders();
    // The labels are written from the profile's fields and not read back from the sliders, so the
    // text shows the stored value whatever position the slider takes.
    for (const Slider& slider : sliders)
        SetSliderValue(slider.slider, profile.*slider.field);
    for (const Slider& slider : sliders)
        WriteSliderLabel(slider, profile.*slider.field);
}

// A rate outside 0..3 names no key: the label keeps what it shows.
void OptionsGroup::ShowPollingRateLabel(int polling_rate)
{
    // The range check also guards the index into the key table below.
    if (label_polling_rate_ == nullptr || polling_rate < 0 || polling_rate >= kPollingRateOptions)
        return;
    // The label is given a language key and not finished words: rate 2 sets prate_3_text.
    label_polling_rate_->SetLanguageTextMode(true);
    label_polling_rate_->SetText(kPollingRateKeys[polling_rate].toString());
}

// Built anew on each call, so the table holds the control pointers as Init left them, or nulls
// before it.
std::array<OptionsGroup::Slider, 3> OptionsGroup::Sliders() const
{
    return {{
        {slider_light_off_, label_light_off_, &ProfileData::light_off_timer},
        {slider_sleep_timer_, label_sleep_timer_, &ProfileData::sleep_timer},
        {slider_key_debounce_, label_key_debounce_, &ProfileData::key_debounce},
    }};
}

void OptionsGroup::WriteSliderLabel(const Slider& slider, int value)
{
    if (window_ == nullptr)
        return;
    const ui::ResourceManager& resources = window_->resources();
    QString text;
    // The field tells which slider this is. A new entry in Sliders needs a branch of its own here,
    // or it would get the debounce text.
    if (slider.field == &ProfileData::light_off_timer)
        text = LightOffLabelText(resources.GetText(u"sleep_timer_1_text"), value,
                                 resources.GetText(u"sleep_timer_2_text"));
    else if (slider.field == &ProfileData::sleep_timer)
        text = SleepTimerLabelText(resources.GetText(u"sleep_timer_3_text"), value,
                                   resources.GetText(u"sleep_timer_2_text"));
    else
        text = KeyDebounceLabelText(value);
    SetText(slider.label, text);
}

// Returns a copy, so later edits of the session do not show in it.
std::optional<ProfileData> OptionsGroup::LoadedProfile() const
{
    if (context_.session().profile_count() == 0)
        return std::nullopt;
    return context_.session().CurrentProfile();
}

bool OptionsGroup::Notify(const ui::Notification& notification)
{
    const ui::Control* sender = notification.sender;
    // Must come before the comparisons below: a null sender would equal the pointer of a control
    // that was not found.
    if (sender == nullptr)
        return false;
    if (notification.type == u"selectchanged")
        return OnSelectChanged(sender);
    if (notification.type == u"valuechanged")
        return OnValueChanged(sender);
    if (notification.type == u"checkclick" && sender == check_move_mode_) {
        const int ticked = sender->IsChecked() ? 1 : 0;
        context_.session().Edit([ticked](ProfileData& profile) { profile.move_mode = ticked; });
        // No report carries move_mode: this apply sends nothing and only saves the store.
        context_.RequestApply();
        return true;
    }
    // The click counts as handled even when no callback was given.
    if (notification.type == u"click" && sender == button_mouse_attribute_) {
        if (open_mouse_settings_)
            open_mouse_settings_();
        return true;
    }
    return false;
}

bool OptionsGroup::OnSelectChanged(const ui::Control* sender)
{
    struct Group {
        std::span<ui::Control* const> options;
        LeInt32 ProfileData::*field;
    };
    // The spans view the member arrays, so nothing is copied and the table is good only within
    // this call.
    const std::array groups = {
        Group{polling_rate_, &ProfileData::polling_rate},
        Group{lift_off_distance_, &ProfileData::lift_off_distance},
        Group{ripple_control_, &ProfileData::ripple_control},
        Group{angle_snap_, &ProfileData::angle_snap},
    };
    for (const Group& group : groups) {
        // A negative index means the sender is not in this group. The second lift-off option gives
        // index 1, and 1 is what the profile stores.
        const int index = IndexIn(group.options, sender);
        if (index < 0)
            continue;
        context_.session().Edit(
            [&group, index](ProfileData& profile) { profile.*group.field = index; });
        if (group.field == &ProfileData::polling_rate)
            ShowPollingRateLabel(index);
        context_.RequestApply();
        return true;
    }
    return false;
}

bool OptionsGroup::OnValueChanged(const ui::Control* sender)
{
    for (const Slider& slider : Sliders()) {
        if (sender != slider.slider)
            continue;
        const int value = sender->Value();
        context_.session().Edit(
            [&slider, value](ProfileData& profile) { profile.*slider.field = value; });
        // The label shows the field as read back after the edit. With no profile loaded it keeps
        // its text.
        if (const std::optional<ProfileData> profile = LoadedProfile())
            WriteSliderLabel(slider, (*profile).*slider.field);
        // Each movement restarts the delay: changes at 0, 200 and 400 ms lead to one request at
        // about 900 ms.
        context_.RequestDeferredApply(kSliderApplyDelayMs);
        return true;
    }
    return false;
}

} // namespace velmorant
