/*
 * Checks who gets a wheel turn: a focused control edits its value, while an unfocused one keeps
 * its value and lets the scroll area around it move. The fixture shows the window and finds the
 * scroll area; the tests then place the focus, turn the wheel and compare the value from ValueOf
 * with the one expected.
 */
#include "tests/support/qt_test_environment.h"
#include "tests/support/wheel_event.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace velmorant::ui::testing {
namespace {

using velmorant::testing::TurnWheel;

// The value a wheel-taking widget shows, whatever its kind.
int ValueOf(QWidget& widget)
{
    if (auto* slider = qobject_cast<QAbstractSlider*>(&widget))
        return slider->value();
    if (auto* combo = qobject_cast<QComboBox*>(&widget))
        return combo->currentIndex();
    // QAbstractSpinBox has no value() of its own, so the shown text is parsed; text that is not a
    // plain integer reads as 0.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&widget))
        return spin->text().toInt();
    return -1;
}

class WheelFocusTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        ASSERT_TRUE(window.Create(resources, nullptr, QStringLiteral("Wheel")));
        window.ShowWindow();
        // hasFocus() is true only in the active window, so the focus checks depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget()));
        column = window.widget()->findChild<QScrollArea*>(QStringLiteral("column"));
        ASSERT_NE(column, nullptr);
    }

    QWidget& Widget(const char* name)
    {
        return window.FindControl(QString::fromLatin1(name))->widget();
    }
    int ScrollPosition() const { return column->verticalScrollBar()->value(); }

    TestWindow window{QStringLiteral("wheel.xml")};
    QScrollArea* column = nullptr;
};

TEST_F(WheelFocusTest, WithoutFocusTheWheelScrollsTheColumnAndWithFocusItEdits)
{
    for (const char* name : {"slider", "combo", "spin"}) {
        SCOPED_TRACE(name);
        QWidget& widget = Widget(name);
        column->verticalScrollBar()->setValue(0);
        // Takes the focus off the control that the previous pass left focused.
        window.widget()->setFocus();
        const int before = ValueOf(widget);

        TurnWheel(widget, -1);
        EXPECT_EQ(ValueOf(widget), before);
        EXPECT_GT(ScrollPosition(), 0);
        EXPECT_FALSE(widget.hasFocus()) << "the wheel gave it the focus";

        // The first half left the column scrolled, so the check for 0 below needs this reset.
        column->verticalScrollBar()->setValue(0);
        widget.setFocus();
        TurnWheel(widget, -1);
        EXPECT_NE(ValueOf(widget), before);
        EXPECT_EQ(ScrollPosition(), 0);
    }
}

TEST_F(WheelFocusTest, OutsideAScrollAreaAnUnfocusedControlIgnoresTheWheel)
{
    QWidget& widget = Widget("loose_slider");
    window.widget()->setFocus();
    TurnWheel(widget, -1);
    EXPECT_EQ(ValueOf(widget), 50);
}

} // namespace
} // namespace velmorant::ui::testing
