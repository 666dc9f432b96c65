#pragma once

#include "dialogs/dialog_window.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace velmorant {

namespace ui {
class Control;
}

inline constexpr int kDpiColorWidth = 250;
inline constexpr int kDpiColorHeight = 200;

// The colours of the preset buttons "mouse_dpi_color_1" .. "mouse_dpi_color_16", ARGB.
inline constexpr std::array<std::uint32_t, 16> kDpiColorPresets = {
    0xFF00FFFFu, 0xFF6CFF00u, 0xFF7F00FFu, 0xFF007FFFu, 0xFF0000FFu, 0xFF7FFF00u,
    0xFFFF5400u, 0xFFFF7F00u, 0xFFFFB400u, 0xFFFFFF00u, 0xFFFF0000u, 0xFFFF00FFu,
    0xFF1EB40Au, 0xFF48B1FFu, 0xFFFF48B0u, 0xFFFFFFFFu,
};

// Where the picker lies: 250 x 200 with its top-left corner at `position`, moved back inside the
// work area where it would reach past an edge (an empty work area moves nothing).
QRect DpiColorRect(QPoint position, const QRect& work_area);

// The work area of the screen that holds the point, or of the primary screen.
QRect WorkAreaAt(QPoint point);

// The colour picker: a palette, sixteen presets and the red, green and blue values typed in.
// Modal; it closes with 1 on "confirm_btn" and with 0 on "cancel_btn" or any other way.
class CDpiColorWnd final : public DialogWindow {
public:
    CDpiColorWnd();

    // The current colour, ARGB; the result after ShowModal returned 1.
    std::uint32_t color = 0xFF000000u;
    // Top-left corner on the screen.
    QPoint position;
    std::array<std::uint32_t, 16> presets = kDpiColorPresets;
    // Read when the window places itself.
    std::function<QRect(QPoint)> work_area = WorkAreaAt;

protected:
    void OnSkinReady() override;
    void Notify(const ui::Notification& notification) override;
    void OnClick(const ui::Notification& notification) override;

private:
    void ShowColour();
    void ShowComponents();
    void OnComponentEdited(ui::Control* edit);

    ui::Control* confirm_ = nullptr;
    ui::Control* cancel_ = nullptr;
    ui::Control* show_ = nullptr;
    ui::Control* palette_ = nullptr;
    ui::Control* red_ = nullptr;
    ui::Control* green_ = nullptr;
    ui::Control* blue_ = nullptr;
    std::array<ui::Control*, 16> preset_buttons_{};
};

// Where the picker of a colour button opens: 200 pixels left of the button's left edge, just
// under it, on the screen.
QPoint DpiColorAnchor(const ui::Control& button);

// Runs the picker modally over the owner, under the colour button, starting from `argb`: the
// colour chosen when the user confirmed it, nothing when they did not.
std::optional<std::uint32_t> PickColour(ui::Window& owner, const ui::Control& button,
                                        std::uint32_t argb);

} // namespace velmorant
