#pragma once

namespace velmorant {

namespace ui {
class Control;
}

// Removes every character but "0".."9" from an edit; when something went, the rest is set again
// with the caret at its end, so the user keeps typing where they were.
void KeepDigitsOnly(ui::Control& edit);

} // namespace velmorant
