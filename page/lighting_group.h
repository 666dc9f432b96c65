#pragma once

#include "page/settings_group.h"
#include "profile/colour.h"

#include <functional>
#include <optional>

namespace velmorant {

class PageContext;

namespace ui {
class Control;
} // namespace ui

// Asks the user for a colour over the owner window, starting from `start`, with the picker opened
// at the colour button; empty when the user cancels.
using ColourChooser = std::function<std::optional<Colour>(ui::Window& owner,
                                                          const ui::Control& button, Colour start)>;

// The colour picker dialog, modal over the owner.
std::optional<Colour> PickLightColour(ui::Window& owner, const ui::Control& button, Colour start);

// The light effect (and the list offered over Bluetooth LE), brightness, speed and colour, with
// the sub-sections that the chosen effect uses.
class LightingGroup final : public SettingsGroup {
public:
    explicit LightingGroup(PageContext& context, ColourChooser choose_colour = PickLightColour);

    void Init(ui::Window& window) override;
    void Show(const ProfileData& profile) override;
    bool Notify(const ui::Notification& notification) override;

    // Shows only the sub-sections that the current profile's light_mode uses.
    void UpdateLightSections();
    // Selects the effect in the combo without a notification.
    void ShowEffect(int light_mode);

private:
    void ShowSectionsFor(int light_mode);
    void ChooseColour();

    PageContext& context_;
    ColourChooser choose_colour_;
    ui::Window* window_ = nullptr;
    ui::Control* combo_light_ = nullptr;
    ui::Control* combo_light_ble_ = nullptr;
    ui::Control* slider_brightness_ = nullptr;
    ui::Control* slider_breathspeed_ = nullptr;
    ui::Control* button_light_color_ = nullptr;
    ui::Control* section_brightness_ = nullptr;
    ui::Control* section_breathspeed_ = nullptr;
    ui::Control* section_light_color_ = nullptr;
};

} // namespace velmorant
