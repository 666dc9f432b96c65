/*
 * Shows a profile's light settings and writes the user's changes back through the session. Init
 * looks up the controls once; Show fills them without notifying, and Notify tells the events apart
 * by type and by comparing the sender with the stored pointers. A change is stored in the profile
 * first and an apply requested after it: delayed for the combos and sliders, at once for a chosen
 * colour. The visible sections depend on light_mode alone.
 */
#include "page/lighting_group.h"

#include "dialogs/dpi_color_wnd.h"
#include "page/control_group.h"
#include "page/page_context.h"
#include "protocol/profile_session.h"
#include "ui/control.h"
#include "ui/notification.h"
#include "ui/window.h"

namespace velmorant {

namespace {

// The effects that offer brightness, speed or colour; every other effect offers none of them.
constexpr int kStaticEffect = 1;
constexpr int kBreathingEffect = 2;
// Both ends are included: effects 3 to 11 show the speed section and nothing else.
constexpr int kFirstSpeedOnlyEffect = 3;
constexpr int kLastSpeedOnlyEffect = 11;

// An effect that the combo does not list selects no item, rather than leaving the previous
// profile's effect on show.
void SelectItem(ui::Control* combo, int index)
{
    if (combo == nullptr)
        return;
    // In a combo of five items, 0 to 4 are selected as they are, while 5 or a negative index
    // becomes -1.
    combo->Select(index >= 0 && index < combo->ItemCount() ? index : -1, ui::Notify::kNo);
}

} // namespace

// PickColour works on packed ARGB values, so the colour is converted on the way in and out; a
// cancelled dialog stays empty and is not turned into a colour.
std::optional<Colour> PickLightColour(ui::Window& owner, const ui::Control& button, Colour start)
{
    const std::optional<std::uint32_t> chosen = PickColour(owner, button, start.ToArgb());
    if (!chosen)
        return std::nullopt;
    return Colour::FromArgb(*chosen);
}

LightingGroup::LightingGroup(PageContext& context, ColourChooser choose_colour)
    : context_(context), choose_colour_(std::move(choose_colour))
{}

void LightingGroup::Init(ui::Window& window)
{
    window_ = &window;
    combo_light_ = window.FindControl(u"ms_1_combo_light");
    combo_light_ble_ = window.FindControl(u"ms_1_combo_light_ble");
    slider_brightness_ = window.FindControl(u"ms_1_slider_brightness");
    slider_breathspeed_ = window.FindControl(u"ms_1_slider_breathspeed");
    button_light_color_ = window.FindControl(u"ms_1_btn_light_color");
    section_brightness_ = window.FindControl(u"ms_1_ver_brightness");
    section_breathspeed_ = window.FindControl(u"ms_1_ver_breathspeed");
    section_light_color_ = window.FindControl(u"ms_1_hor_light_color");
}

void LightingGroup::Show(const ProfileData& profile)
{
    // Uses the given profile, whereas UpdateLightSections asks the session for its current one.
    ShowSectionsFor(profile.light_mode);
    ShowEffect(profile.light_mode);
    SelectItem(combo_light_ble_, profile.light_mode_ble);
    SetSliderValue(slider_brightness_, profile.brightness);
    SetSliderValue(slider_breathspeed_, profile.breath_speed);
    SetBackgroundColour(button_light_color_, profile.light_color.ToArgb());
}

// A changed light_mode must already be in the session's profile when this is called. The combo's
// selection is left to ShowEffect.
void LightingGroup::UpdateLightSections()
{
    ShowSectionsFor(context_.session().CurrentProfile().light_mode);
}

void LightingGroup::ShowEffect(int light_mode)
{
    SelectItem(combo_light_, light_mode);
}

// Effect 1 shows brightness and colour, 2 speed and colour, 3 to 11 speed alone; 0, 12 or any
// other value hides all three sections.
void LightingGroup::ShowSectionsFor(int light_mode)
{
    const bool speed_only = light_mode >= kFirstSpeedOnlyEffect &&
                            light_mode <= kLastSpeedOnlyEffect;
    SetVisible(section_brightness_, light_mode == kStaticEffect);
    SetVisible(section_breathspeed_, light_mode == kBreathingEffect || speed_only);
    SetVisible(section_light_color_, light_mode == kStaticEffect || light_mode == kBreathingEffect);
}

bool LightingGroup::Notify(const ui::Notification& notification)
{
    const ui::Control* sender = notification.sender;
    // A control that was not found is stored as null, so a null sender would compare equal to it
    // and be taken for that control.
    if (sender == nullptr)
        return false;
    const QString& type = notification.type;
    if (type == u"itemselect" && (sender == combo_light_ || sender == combo_light_ble_)) {
        const int index = sender->SelectedIndex();
        // A combo emptied or cleared selects nothing; there is no effect to store then.
        if (index < 0)
            return true;
        // Only this combo changes the sections; the other one stores its index in light_mode_ble,
        // which they do not follow.
        if (sender == combo_light_) {
            context_.session().Edit([index](ProfileData& profile) { profile.light_mode = index; });
            ShowSectionsFor(index);
        } else {
            context_.session().Edit(
                [index](ProfileData& profile) { profile.light_mode_ble = index; });
        }
        context_.RequestDeferredApply(kEffectApplyDelayMs);
        return true;
    }
    if (type == u"valuechanged" &&
        (sender == slider_brightness_ || sender == slider_breathspeed_)) {
        // Two sliders share this branch and its delay, but each writes a field of its own.
        const int value = sender->Value();
        if (sender == slider_brightness_)
            context_.session().Edit([value](ProfileData& profile) { profile.brightness = value; });
        else
            context_.session().Edit(
                [value](ProfileData& profile) { profile.breath_speed = value; });
        context_.RequestDeferredApply(kSliderApplyDelayMs);
        return true;
    }
    if (type == u"click" && sender == button_light_color_) {
        ChooseColour();
        return true;
    }
    // Tells the caller that nothing here handled the notification.
    return false;
}

void LightingGroup::ChooseColour()
{
    // Calling an empty std::function would throw, and the chooser needs an owner window, which is
    // known only after Init.
    if (!choose_colour_ || window_ == nullptr)
        return;
    // The button is used without a null check, here and below: Notify calls this only when a
    // sender that is not null equals it.
    const std::optional<Colour> chosen = choose_colour_(
        *window_, *button_light_color_, context_.session().CurrentProfile().light_color);
    if (!chosen)
        return;
    // Keeps the three components chosen and sets the fourth to 0, whatever the chooser returned
    // there, so the stored colour does not depend on it.
    const Colour colour{chosen->r, chosen->g, chosen->b, 0};
    context_.session().Edit([colour](ProfileData& profile) { profile.light_color = colour; });
    button_light_color_->SetBackgroundColour(colour.ToArgb());
    context_.RequestApply();
}

} // namespace velmorant
