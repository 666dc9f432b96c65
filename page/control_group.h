#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmorant {

namespace ui {
class Control;
class Window;
} // namespace ui

// The name of control `index` (from 0) of a numbered set: "%1" in `pattern` becomes index + 1.
QString NumberedName(QStringView pattern, int index);

ui::Control* FindNumbered(const ui::Window& window, QStringView pattern, int index);

template <std::size_t N>
void FindNumbered(const ui::Window& window, QStringView pattern,
                  std::array<ui::Control*, N>& controls)
{
    for (std::size_t i = 0; i < N; ++i)
        controls[i] = FindNumbered(window, pattern, static_cast<int>(i));
}

// Selects the option for value 0, 1, ... of its group and clears the others; a value outside
// the group clears them all rather than leaving the last profile's one on show.
void SelectOption(std::span<ui::Control* const> options, int value);

// The position of the sender in its group, or -1.
int IndexIn(std::span<ui::Control* const> controls, const ui::Control* sender);

// A skin without the control simply shows less: these do nothing for a missing one, and none
// of them notifies.
void SetSliderValue(ui::Control* slider, int value);
void SetText(ui::Control* control, const QString& text);
void SetVisible(ui::Control* control, bool visible);
void SetBackgroundColour(ui::Control* control, std::uint32_t argb);
void SetChecked(ui::Control* control, bool checked);
void SetEnabled(ui::Control* control, bool enabled);

} // namespace velmorant
