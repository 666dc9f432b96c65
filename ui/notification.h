#pragma once

#include <QString>

#include <cstdint>

namespace velmorant::ui {

class Control;

// What a control tells its window: "click", "selectchanged", "itemselect", "checkclick",
// "killfocus", "setfocus", "return", "textchanged", "valuechanged", "mouseenter", "mouseleave",
// "timer", "colorchanged", "menu".
struct Notification {
    QString type;
    Control* sender = nullptr;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    // Name given by the nearest `virtualwnd` property above the sender, empty when none.
    QString virtual_window;
};

// Whether a programmatic change tells the window about itself, as a user's change would.
enum class Notify : std::uint8_t { kNo, kYes };

// A receiver of notifications that is not a window: a page registered under a virtual-window
// name, to which the controls inside the matching `virtualwnd` container report.
class VirtualWindow {
public:
    virtual ~VirtualWindow() = default;
    virtual void Notify(const Notification& notification) = 0;
};

} // namespace velmorant::ui
