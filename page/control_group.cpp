/*
 * Finds the numbered controls of a window and writes values into controls for the settings groups.
 * A lookup may leave null in a group's array, and the functions that take controls accept that, so
 * callers need no check of their own.
 */
#include "page/control_group.h"

#include "ui/control.h"
#include "ui/window.h"

#include <algorithm>

namespace velmorant {

QString NumberedName(QStringView pattern, int index)
{
    // Index 0 with "ms_1_slider_dpi_%1" gives "ms_1_slider_dpi_1".
    return pattern.toString().arg(index + 1);
}

ui::Control* FindNumbered(const ui::Window& window, QStringView pattern, int index)
{
    return window.FindControl(NumberedName(pattern, index));
}

void SelectOption(std::span<ui::Control* const> options, int value)
{
    // A missing control keeps its place in the span, so the positions after it still match their
    // values.
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] != nullptr)
            options[i]->SetChecked(static_cast<int>(i) == value, ui::Notify::kNo);
    }
}

int IndexIn(std::span<ui::Control* const> controls, const ui::Control* sender)
{
    // A null sender would match the slot of a missing control, so callers rule it out first.
    const auto found = std::find(controls.begin(), controls.end(), sender);
    return found == controls.end() ? -1 : static_cast<int>(found - controls.begin());
}

void SetSliderValue(ui::Control* slider, int value)
{
    // Without a notification, or showing a profile would come back to the group as if the user had
    // moved the slider.
    if (slider != nullptr)
        slider->SetValue(value, ui::Notify::kNo);
}

void SetText(ui::Control* control, const QString& text)
{
    if (control != nullptr)
        control->SetText(text);
}

void SetVisible(ui::Control* control, bool visible)
{
    if (control != nullptr)
        control->SetVisible(visible);
}

void SetBackgroundColour(ui::Control* control, std::uint32_t argb)
{
    if (control != nullptr)
        control->SetBackgroundColour(argb);
}

void SetChecked(ui::Control* control, bool checked)
{
    if (control != nullptr)
        control->SetChecked(checked, ui::Notify::kNo);
}

void SetEnabled(ui::Control* control, bool enabled)
{
    if (control != nullptr)
        control->SetEnabled(enabled);
}

} // namespace velmorant
