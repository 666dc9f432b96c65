/*
 * Builds a main window that is never shown and whose page writes its reports into a vector. SetUp
 * registers the custom widgets, lets PrepareSkin adjust the resources, creates the window and then
 * marks a wired mouse as attached. From there a test works the controls, Drain passes events
 * between the threads, and FinishApplies and ReportCount tell what was applied and sent.
 */
#include "tests/page/page_fixture.h"

#include "device/connection_state.h"
#include "page/apply_ring.h"
#include "page/battery_widgets.h"
#include "ui/control.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <thread>

namespace velmorant::testing {

bool ShowCounter::eventFilter(QObject*, QEvent* event)
{
    // ShowToParent arrives even while the window itself is hidden, which a plain Show event would
    // not.
    shows += event->type() == QEvent::ShowToParent;
    return false;
}

void PageTest::SetUp()
{
    ProgramSkinTest::SetUp();
    RegisterApplyRing(resources);
    RegisterBatteryWidgets(resources);
    PrepareSkin();
    window = std::make_unique<CMainWnd>(MainWndOptions{
        .exe_folder = folder.path(),
        .page = {.exe_folder = folder.path(),
                 .data_folder = folder.path() / "Data",
                 .ble_mouse_present = [] { return false; },
                 .send_report =
                     [this](const std::uint8_t* report, int length) {
                         // The apply thread may add a report while the test counts them.
                         const std::lock_guard lock(reports_mutex);
                         reports.emplace_back(report, report + length);
                         return Delivery::Delivered;
                     },
                 .file_dialogs = &file_dialogs},
        .watch_devices = false,
    });
    window->SetTimerSource(timers);
    ASSERT_TRUE(window->Create(resources, nullptr, QString(), ui::kWindowFrameless));
    // Never painted: what waits for the first frame runs now.
    window->RunAfterFirstPaint();
    // As if the cable had been found: the apply thread applies and the sequence sends.
    page().link().state().wired_state = kAttached;
    page().link().state().awaiting_device = 0;
    // Looked for past FindControl, which would report a skin without it a second time.
    if (auto* ring = window->widget()->findChild<QWidget*>(QStringLiteral("apply_ring")))
        ring->installEventFilter(&ring_shows);
    Drain();
}

void PageTest::TearDown()
{
    // The reports and their mutex are declared after the window, so without this they would be
    // destroyed before it.
    window.reset();
    ProgramSkinTest::TearDown();
}

ui::Control& PageTest::Control(const char* name)
{
    ui::Control* control = window->FindControl(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
}

void PageTest::Drain()
{
    // The pauses give the apply thread time to post more work for the next round.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int PageTest::FinishApplies()
{
    // Requests still queued must reach the apply thread before Shutdown ends it. The result counts
    // from SetUp on.
    Drain();
    page().Shutdown();
    Drain();
    return ring_shows.shows;
}

std::size_t PageTest::ReportCount()
{
    const std::lock_guard lock(reports_mutex);
    return reports.size();
}

} // namespace velmorant::testing
