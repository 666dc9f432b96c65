#pragma once

#include "dialogs/dialog_window.h"

#include <QRect>
#include <QString>

#include <functional>

namespace velmorant {

namespace ui {
class Control;
}

// Where the DPI indicator sits in a work area: 200 x 50, its right edge 10 pixels and its bottom
// edge 10 pixels inside the lower right corner.
QRect DpiIndicatorRect(const QRect& work_area);

// The primary screen's area that is not taken by panels and docks.
QRect PrimaryScreenWorkArea();

// The DPI indicator: a small borderless window above all others that shows the new DPI. Not
// modal; its owner closes it after two seconds and it then deletes itself (auto_delete).
class CDPIMsg final : public DialogWindow {
public:
    CDPIMsg();

    QString text;
    // "dpi_label" once the skin is built; null when the skin lacks it.
    ui::Control* label = nullptr;
    // Read when the window places itself.
    std::function<QRect()> work_area = PrimaryScreenWorkArea;

protected:
    void OnSkinReady() override;
};

} // namespace velmorant
