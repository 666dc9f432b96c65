#pragma once

#include "app/main_wnd.h"

#include <QTimer>
#include <QWidget>

#include <functional>

namespace velmorant::testing {

// The user of the button menu on the main window: clicks a hotspot, chooses an item of the menu
// it opens and answers the dialog that the choice brings up, found by its skin's top widget.
class ButtonMenuUser {
public:
    using Answer = std::function<void(QWidget& dialog)>;

    explicit ButtonMenuUser(CMainWnd& window) : window_(window) {}

    // False (and a test failure) when the hotspot opened no menu, the menu lacks the item, or the
    // dialog named never showed.
    bool Choose(int hotspot, const char* item, const char* dialog = nullptr,
                const Answer& answer = {});
    // Clicks a control of the page, whose click brings up the dialog.
    bool ClickAndAnswer(const char* control, const char* dialog, const Answer& answer);

    static void Click(QWidget& dialog, const char* name);
    static void ClickRow(QWidget& dialog, const char* list, int row);

private:
    void AnswerWhenShown(const char* dialog, const Answer& answer);
    bool RunUntilAnswered(const char* dialog);

    CMainWnd& window_;
    QTimer watcher_;
    bool answered_ = false;
};

} // namespace velmorant::testing
