#pragma once

// The main window over the program's skin, its timers on a hand-driven clock, with the page's
// reports kept instead of sent and every apply counted by the busy ring it shows.

#include "app/main_wnd.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/skin_resources.h"
#include "tests/support/temp_folder.h"
#include "ui/manual_timer_source.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace velmorant::testing {

// Counts the times a widget was shown.
class ShowCounter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;

    int shows = 0;
};

class PageTest : public ProgramSkinTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Before the window is built: a fixture may point the resources at a skin of its own.
    virtual void PrepareSkin() {}

    CMS_1_Page& page() { return window->page(); }
    ui::Control& Control(const char* name);
    // Runs the UI thread's posted messages and calls for a moment.
    void Drain();
    // Lets the apply thread finish what was asked of it (it ends), then the UI thread run what it
    // posted back; returns the number of applies that ran.
    int FinishApplies();
    std::size_t ReportCount();

    TempFolder folder;
    FakeFileDialogs file_dialogs;
    ui::ManualTimerSource timers;
    std::unique_ptr<CMainWnd> window;
    ShowCounter ring_shows;
    std::mutex reports_mutex;
    std::vector<std::vector<std::uint8_t>> reports;
};

} // namespace velmorant::testing
