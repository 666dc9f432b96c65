#include "abi/messages.h"
#include "protocol/profile_session.h"
#include "tests/page/page_fixture.h"
#include "tests/support/wheel_event.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace velmorant {
namespace {

// The main window shown, with a mouse connected, as the user sees it.
class ShownPageTest : public testing::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page().link().state().any_connected = 1;
        window->SendMessage(MSG_DEVICE_STATE);
        window->ShowWindow(true);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
    }
};

// Every slider and combo box of the page, with the direction in which the wheel can still move it.
std::vector<std::pair<QWidget*, int>> WheelControls(QWidget& page)
{
    std::vector<std::pair<QWidget*, int>> found;
    for (QAbstractSlider* slider : page.findChildren<QAbstractSlider*>()) {
        if (qobject_cast<QScrollBar*>(slider) == nullptr)
            found.emplace_back(slider, slider->value() < slider->maximum() ? 1 : -1);
    }
    for (QComboBox* combo : page.findChildren<QComboBox*>())
        found.emplace_back(combo, combo->currentIndex() + 1 < combo->count() ? -1 : 1);
    return found;
}

TEST_F(ShownPageTest, TheWheelEditsAControlOnlyWhileItHasTheFocus)
{
    const auto controls = WheelControls(*window->widget());
    ASSERT_GE(controls.size(), 13U);
    const ProfileData before = page().session().CurrentProfile();
    for (const auto& [widget, direction] : controls) {
        window->widget()->setFocus();
        testing::TurnWheel(*widget, direction);
        testing::TurnWheel(*widget, direction);
    }
    timers.Advance(1000);
    const ProfileData after_scrolling = page().session().CurrentProfile();
    EXPECT_EQ(std::memcmp(&before, &after_scrolling, sizeof before), 0);
    EXPECT_FALSE(window->IsTimerActive(TIMER_DEFERRED_APPLY));

    int focused = 0;
    for (const auto& [widget, direction] : controls) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        ++focused;
        SCOPED_TRACE(widget->objectName().toStdString());
        const ProfileData earlier = page().session().CurrentProfile();
        widget->setFocus();
        testing::TurnWheel(*widget, direction);
        const ProfileData later = page().session().CurrentProfile();
        EXPECT_NE(std::memcmp(&earlier, &later, sizeof earlier), 0);
    }
    // The six DPI stages that are on, the two power timers and key debounce.
    EXPECT_GE(focused, 9);
    timers.Advance(1000);
    EXPECT_EQ(FinishApplies(), 1);
    EXPECT_GT(ReportCount(), 0U);
}

} // namespace
} // namespace velmorant
