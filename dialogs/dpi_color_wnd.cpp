/*
 * Lets the user choose a colour by palette, preset or typed components, all kept in step through
 * the one field color. PickColour fills the picker and runs it, and OnSkinReady finds the controls
 * and shows the starting colour. Each way of editing writes color first and then refreshes the
 * other displays; the palette and the edits are not rewritten by a change that came from
 * themselves, save for a number out of range. A control that was not found stays null, and the
 * code that updates it checks for that.
 */
#include "dialogs/dpi_color_wnd.h"

#include "dialogs/colour_palette.h"
#include "profile/colour.h"
#include "ui/control.h"
#include "ui/leading_integer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velmorant {

namespace {

constexpr int kAnchorLeftOfButton = 200;

} // namespace

QRect DpiColorRect(QPoint position, const QRect& work_area)
{
    QRect rectangle(position, QSize(kDpiColorWidth, kDpiColorHeight));
    if (work_area.isEmpty())
        return rectangle;
    // Right and bottom first, so that a work area smaller than the window shows its top left.
    const int right = work_area.x() + work_area.width();
    // Built from origin and size, because QRect::bottom() lies one pixel short of the real edge.
    const int bottom = work_area.y() + work_area.height();
    // In a work area 1920 wide starting at 0, the left edge may be at most 1670: 1800 becomes
    // 1670, and -50 becomes 0.
    rectangle.moveLeft(std::max(work_area.x(), std::min(rectangle.x(), right - kDpiColorWidth)));
    rectangle.moveTop(std::max(work_area.y(), std::min(rectangle.y(), bottom - kDpiColorHeight)));
    return rectangle;
}

QRect WorkAreaAt(QPoint point)
{
    // screenAt gives null for a point on no screen, which the anchor can be when its button is
    // near the left edge of the desktop. With no screen at all the result is empty, and
    // DpiColorRect then moves nothing.
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

CDpiColorWnd::CDpiColorWnd()
    : DialogWindow(QStringLiteral("DpiColorWnd"), QStringLiteral("DpiColorDialog.xml"))
{}

void CDpiColorWnd::OnSkinReady()
{
    SetWindowPos(DpiColorRect(position, work_area(position)));

    confirm_ = FindControl(u"confirm_btn");
    cancel_ = FindControl(u"cancel_btn");
    show_ = FindControl(u"color_show_control");
    palette_ = FindControl(u"ColorPallet");
    red_ = FindControl(u"r_edit");
    green_ = FindControl(u"g_edit");
    blue_ = FindControl(u"b_edit");
    for (std::size_t n = 0; n < preset_buttons_.size(); ++n) {
        // Names count from 1 and the arrays from 0: mouse_dpi_color_1 is entry 0 and shows
        // presets[0].
        preset_buttons_[n] = FindControl(QStringLiteral("mouse_dpi_color_%1").arg(n + 1));
        if (preset_buttons_[n] != nullptr)
            preset_buttons_[n]->SetBackgroundColour(presets[n]);
    }

    // kNo asks for no notification, so the program's own change does not come back through Notify
    // as if the user had made it.
    if (palette_ != nullptr)
        palette_->SetSelectedColour(color, ui::Notify::kNo);
    ShowColour();
    ShowComponents();
}

void CDpiColorWnd::ShowColour()
{
    if (show_ != nullptr)
        show_->SetBackgroundColour(color);
}

void CDpiColorWnd::ShowComponents()
{
    // Rewrites all three edits, so OnComponentEdited does not call it: a typed "07" would turn
    // into "7" under the user's hands.
    const Colour components = Colour::FromArgb(color);
    if (red_ != nullptr)
        red_->SetText(QString::number(components.r));
    if (green_ != nullptr)
        green_->SetText(QString::number(components.g));
    if (blue_ != nullptr)
        blue_->SetText(QString::number(components.b));
    if (show_ != nullptr)
        show_->SetBackgroundColour(components.ToArgb());
}

void CDpiColorWnd::Notify(const ui::Notification& notification)
{
    if (notification.sender == nullptr)
        return;
    if (notification.type == QLatin1StringView("click")) {
        OnClick(notification);
    } else if (notification.type == QLatin1StringView("colorchanged") &&
               notification.sender == palette_ && palette_ != nullptr) {
        color = palette_->SelectedColour();
        ShowColour();
        ShowComponents();
    } else if (notification.type == QLatin1StringView("textchanged")) {
        OnComponentEdited(notification.sender);
    }
}

void CDpiColorWnd::OnClick(const ui::Notification& notification)
{
    if (notification.sender == nullptr)
        return;
    if (notification.sender == confirm_) {
        Close(1);
        return;
    }
    if (notification.sender == cancel_) {
        Close(0);
        return;
    }
    // The button's position is also the index into presets, so both arrays must keep the same
    // order. The sender is not null here, so a missing button cannot match.
    const auto preset = std::find(preset_buttons_.begin(), preset_buttons_.end(),
                                  notification.sender);
    if (preset == preset_buttons_.end())
        return;
    color = presets[static_cast<std::size_t>(preset - preset_buttons_.begin())];
    if (palette_ != nullptr)
        palette_->SetSelectedColour(color, ui::Notify::kNo);
    ShowColour();
    ShowComponents();
}

void CDpiColorWnd::OnComponentEdited(ui::Control* edit)
{
    Colour components = Colour::FromArgb(color);
    // Points into the local copy, so the other two components keep their values. A null edit is
    // ruled out first, or it would match a field that was not found.
    std::uint8_t* component = edit == nullptr  ? nullptr
                              : edit == red_   ? &components.r
                              : edit == green_ ? &components.g
                              : edit == blue_  ? &components.b
                                               : nullptr;
    if (component != nullptr) {
        // Only a value that had to be forced into 0..255 is written back; the user's text stays.
        int value = LeadingInteger(edit->Text());
        // The range is enforced before the cast to eight bits, where 300 would wrap to 44.
        if (value > 255) {
            value = 255;
            edit->SetText(QStringLiteral("255"));
        } else if (value < 0) {
            value = 0;
            edit->SetText(QStringLiteral("0"));
        }
        *component = static_cast<std::uint8_t>(value);
    }
    color = components.ToArgb();
    if (palette_ != nullptr)
        palette_->SetSelectedColour(color, ui::Notify::kNo);
    ShowColour();
}

QPoint DpiColorAnchor(const ui::Control& button)
{
    const QWidget& widget = button.widget();
    // The point just under the button's lower left corner: if that is (700, 400), the anchor is
    // (500, 400). Keeping the window on the screen is left to DpiColorRect.
    const QPoint below = widget.mapToGlobal(QPoint(0, widget.height()));
    return {below.x() - kAnchorLeftOfButton, below.y()};
}

std::optional<std::uint32_t> PickColour(ui::Window& owner, const ui::Control& button,
                                        std::uint32_t argb)
{
    // Must come before Create, since a skin can name the palette class only once it is registered.
    RegisterColourPalette(owner.resources());
    CDpiColorWnd picker;
    picker.color = argb;
    picker.position = DpiColorAnchor(button);
    // The picker lives on the stack and its colour is read after it has closed, so it must not
    // delete itself.
    picker.auto_delete = false;
    picker.Create(owner, QString(), ui::kWindowFrameless | ui::kWindowTool);
    // Edits change only the picker's own copy, so anything but 1 drops them and the caller's
    // colour stands.
    if (picker.ShowModal() != 1)
        return std::nullopt;
    return picker.color;
}

} // namespace velmorant
