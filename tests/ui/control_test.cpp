/*
 * Drives the controls of a skin window through the Control interface and through real Qt events,
 * and checks the widget state and the notifications that result. The fixture opens a window on the
 * test skin, registers a recording page and fills a list with three rows. Notifications of the
 * page's controls collect in page.received, which tests clear, filter or expect to be empty.
 * Several tests look beneath Control at the Qt widget, its scroll bar or its rendered pixels, to
 * see what the user would get.
 */
#include "tests/support/qt_test_environment.h"
#include "ui/control.h"
#include "ui/skin_style.h"
#include "ui/skin_traits.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace velmorant::ui::testing {
namespace {

class ControlTest : public SkinTest {
protected:
    // A fatal failure in here makes the test framework skip the test body, so the tests can rely
    // on the window having been created. The page is registered before the window is shown and
    // before any row is added.
    void SetUp() override
    {
        SkinTest::SetUp();
        ASSERT_TRUE(window.Create(resources, nullptr, QStringLiteral("Test")));
        window.AddVirtualWnd(QStringLiteral("MS_1_Page"), &page);
        window.ShowWindow();
        list = window.FindControl(u"ms_1_list_profile");
        // These rows take indices 0 to 2, so the first row a test adds has index 3.
        for (const char* name : {"Default", "Game", "Office"})
            list->AddItem(QString::fromLatin1(name), 22);
    }

    // The name must belong to a control the window holds: FindControl gives null for an unknown
    // one, and the result is dereferenced here without a check.
    Control& Find(const char* name) { return *window.FindControl(QString::fromLatin1(name)); }

    TestWindow window;
    RecordingPage page;
    Control* list = nullptr;
};

TEST_F(ControlTest, ProgrammaticChangesNotifyOnlyWhenAsked)
{
    // Each row pairs a change with a way to read it back and the notification it should cause. The
    // wparam carries the new state: 1 for a button that became checked, the index for a selection,
    // the value for a slider, so Select(2) on the combo box reports 2.
    const struct {
        const char* control;
        std::function<void(Control&, Notify)> change;
        std::function<bool(Control&)> changed;
        const char* type;
        std::uintptr_t wparam;
    } cases[] = {
        {"ms_1_option_dpi_step_2", [](Control& c, Notify n) { c.SetChecked(true, n); },
         [](Control& c) { return c.IsChecked(); }, "selectchanged", 1},
        {"ms_1_check_movemode", [](Control& c, Notify n) { c.SetChecked(true, n); },
         [](Control& c) { return c.IsChecked(); }, "checkclick", 1},
        {"ms_1_combo_light", [](Control& c, Notify n) { c.Select(2, n); },
         [](Control& c) { return c.SelectedIndex() == 2; }, "itemselect", 2},
        {"ms_1_list_profile", [](Control& c, Notify n) { c.Select(1, n); },
         [](Control& c) { return c.SelectedIndex() == 1; }, "itemselect", 1},
        {"ms_1_slider_brightness", [](Control& c, Notify n) { c.SetValue(7, n); },
         [](Control& c) { return c.Value() == 7; }, "valuechanged", 7},
    };
    for (const auto& entry : cases) {
        Control& control = Find(entry.control);
        // Drops what earlier rows and the window's own opening may have left, so the counts below
        // belong to this control.
        page.received.clear();
        entry.change(control, Notify::kNo);
        EXPECT_TRUE(entry.changed(control)) << entry.control;
        EXPECT_TRUE(page.received.empty()) << entry.control;

        // Asked for, there is exactly one, even when nothing changes.
        entry.change(control, Notify::kYes);
        // Fatal, because the lines below index the first element.
        ASSERT_EQ(page.received.size(), 1u) << entry.control;
        EXPECT_EQ(page.received[0].type, QString::fromLatin1(entry.type)) << entry.control;
        EXPECT_EQ(page.received[0].sender, &control) << entry.control;
        EXPECT_EQ(page.received[0].wparam, entry.wparam) << entry.control;
    }
    // The registered page took these notifications, and none of them reached the window as well.
    EXPECT_TRUE(window.notified.empty());
}

// The clicks check one option, then its neighbour, and switch a check box on and off again. Five
// actions must give five entries: the first option loses its check when the second gains it, but
// sends nothing for that.
TEST_F(ControlTest, UserActionsNotifyOnce)
{
    // On the indicator: a stretched button takes clicks on its indicator and text only.
    const auto click = [this](const char* name) {
        QWidget& button = Find(name).widget();
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2));
    };
    click("ms_1_option_dpi_step_1");
    click("ms_1_option_dpi_step_2");
    click("ms_1_check_movemode");
    click("ms_1_check_movemode");
    // The first point is local to the button and the second is the global one. Only the global
    // point shows up in the notification.
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(300, 2));
    QApplication::sendEvent(&Find("ms_1_apply_btn").widget(), &right_click);

    // Moving the mouse and the focus is a side effect of clicking, so those four types are left
    // out and the order of the remaining ones can be compared exactly.
    QStringList seen;
    for (const Notification& notification : page.received) {
        if (notification.type != QStringLiteral("mouseenter") &&
            notification.type != QStringLiteral("mouseleave") &&
            notification.type != QStringLiteral("setfocus") &&
            notification.type != QStringLiteral("killfocus"))
            seen << notification.type + u' ' + notification.sender->Name() + u' ' +
                        QString::number(notification.wparam);
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("selectchanged ms_1_option_dpi_step_1 1"),
                                 QStringLiteral("selectchanged ms_1_option_dpi_step_2 1"),
                                 QStringLiteral("checkclick ms_1_check_movemode 1"),
                                 QStringLiteral("checkclick ms_1_check_movemode 0"),
                                 QStringLiteral("menu ms_1_apply_btn 0")}));
    // The position is packed with y in the high 16 bits and x in the low ones: y 2 and x 300 give
    // 2 * 65536 + 300 = 131372. Using back() also requires that nothing was notified after the
    // menu.
    EXPECT_EQ(page.received.back().lparam, (2 << 16) | 300);
    EXPECT_FALSE(Find("ms_1_option_dpi_step_1").IsChecked());
}

TEST_F(ControlTest, EditReportsTypingReturnAndFocus)
{
    Control& edit = Find("ms_1_edit_dpi_1");
    // Set from code, this text must not be notified: the list checked below has one textchanged,
    // which belongs to the typed key.
    edit.SetText(QStringLiteral("800"));
    // Qt delivers focus events to the active window's widgets, so without this the setfocus and
    // killfocus entries could be missing.
    QApplication::setActiveWindow(window.widget());
    edit.SetFocus();
    QTest::keyClicks(&edit.widget(), QStringLiteral("5"));
    QTest::keyClick(&edit.widget(), Qt::Key_Return);
    // Moving the focus to another control is what makes the edit lose it and send killfocus.
    Find("ms_1_apply_btn").SetFocus();

    QStringList seen;
    for (const Notification& notification : page.received) {
        if (notification.sender == &edit)
            seen << notification.type;
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("setfocus"), QStringLiteral("textchanged"),
                                 QStringLiteral("return"), QStringLiteral("killfocus")}));
    // The typed 5 lands behind the 800, since setting the text leaves the caret at its end.
    EXPECT_EQ(edit.Text(), QStringLiteral("8005"));
}

TEST_F(ControlTest, CaretMovesWithinTheText)
{
    Control& edit = Find("ms_1_edit_dpi_1");
    auto& line = static_cast<QLineEdit&>(edit.widget());
    edit.SetText(QStringLiteral("1200"));
    edit.SetCaret(2);
    EXPECT_EQ(line.cursorPosition(), 2);
    // A position beyond the text is pulled back to its end, here 4 for the four characters of
    // 1200.
    edit.SetCaret(99);
    EXPECT_EQ(line.cursorPosition(), 4);
}

// A label has no value, selection, check or items. Calls for them are ignored, even when a
// notification is asked for, and the getters answer with their neutral results: 0, -1, false, and
// -1 from AddItem as the index of a row that was not added.
TEST_F(ControlTest, UnsuitableCallsChangeNothing)
{
    Control& label = Find("ms_1_label_prate");
    label.SetValue(5, Notify::kYes);
    label.Select(1, Notify::kYes);
    label.SetChecked(true, Notify::kYes);
    EXPECT_EQ(label.Value(), 0);
    EXPECT_EQ(label.SelectedIndex(), -1);
    EXPECT_FALSE(label.IsChecked());
    EXPECT_EQ(label.AddItem(QStringLiteral("x")), -1);
    EXPECT_TRUE(page.received.empty());
}

TEST_F(ControlTest, ListRowsKeepTheirHeightAndRemovingNeverNotifies)
{
    auto& widget = static_cast<QListWidget&>(list->widget());
    EXPECT_EQ(list->ItemCount(), 3);
    // The height given to AddItem is kept in the size hint of the list item, where the view looks
    // for it.
    EXPECT_EQ(widget.item(1)->sizeHint().height(), 22);
    // The selected row is the one removed next. Qt then moves or clears the current row by itself,
    // and that change must not come out as an itemselect.
    list->Select(0, Notify::kNo);
    list->RemoveItem(0);
    // The rows have moved up, so index 0 is now the former second row, and that is the one
    // renamed.
    list->SetItemText(0, QStringLiteral("Renamed"));
    EXPECT_EQ(list->ItemCount(), 2);
    EXPECT_EQ(list->ItemText(0), QStringLiteral("Renamed"));
    // With two rows left, index 5 does not exist. Such a selection is dropped without a
    // notification, although one was asked for.
    list->Select(5, Notify::kYes);
    list->RemoveAllItems();
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_EQ(list->SelectedIndex(), -1);
    EXPECT_TRUE(page.received.empty());
}

TEST_F(ControlTest, RangeLengthAndScrollingHoldWithoutNotifying)
{
    Control& slider = Find("ms_1_slider_brightness");
    slider.SetRange(10, 20);
    // A value outside the range is moved to its nearest end, so 25 in the range 10 to 20 becomes
    // 20.
    slider.SetValue(25, Notify::kNo);
    EXPECT_EQ(slider.Value(), 20);

    Control& edit = Find("ms_1_edit_dpi_1");
    // The limit holds for text set from code as well as for typing: the first four characters stay
    // and the rest is cut.
    edit.SetMaxLength(4);
    edit.SetText(QStringLiteral("123456"));
    EXPECT_EQ(edit.Text(), QStringLiteral("1234"));

    auto& widget = static_cast<QListWidget&>(list->widget());
    // At 60 pixels the list shows fewer than three rows of 22, so the 33 rows it ends up with need
    // scrolling.
    widget.setFixedHeight(60);
    for (int row = 0; row < 30; ++row)
        list->AddItem(QString::number(row), 22);
    // Lets the view lay out the new rows. The scroll bar's maximum is computed from that layout
    // and could still be out of date before it.
    QApplication::processEvents();
    list->ScrollToEnd();
    EXPECT_EQ(widget.verticalScrollBar()->value(), widget.verticalScrollBar()->maximum());
    // Guards the check above, which would also hold if the list did not scroll at all and both
    // numbers were 0.
    EXPECT_GT(widget.verticalScrollBar()->maximum(), 0);
    list->EnsureVisible(0);
    EXPECT_EQ(widget.verticalScrollBar()->value(), 0);
    // Row 99 does not exist, so the list has to stay where the previous call left it, at the top.
    list->EnsureVisible(99);
    EXPECT_EQ(widget.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(page.received.empty());
}

// A template row is built from a skin file and appended behind the three text rows, at index 3.
// ItemControl gives its control but null for a plain text row, so callers have to check. A
// template that cannot be found gives null and adds no row, which is why the count ends at 4.
TEST_F(ControlTest, TemplateRowsBringTheirNamedControls)
{
    Control* row = list->AddTemplateItem(u"keylistitem.xml", 30);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(list->ItemControl(3), row);
    EXPECT_EQ(list->ItemControl(0), nullptr);
    Control* delay = row->FindChild(u"delay");
    ASSERT_NE(delay, nullptr);
    delay->SetText(QStringLiteral("10"));
    EXPECT_EQ(delay->Text(), QStringLiteral("10"));
    EXPECT_EQ(static_cast<QListWidget&>(list->widget()).item(3)->sizeHint().height(), 30);
    EXPECT_EQ(list->AddTemplateItem(u"no_such_row.xml", 30), nullptr);
    EXPECT_EQ(list->ItemCount(), 4);
}

// The window finds a row's control by name as long as a row holds one of that name: the first
// row's while it lives, then the next one's.
TEST_F(ControlTest, WindowFindsARowControlByNameWhileARowHoldsOne)
{
    Control* first = list->AddTemplateItem(u"keylistitem.xml", 30);
    Control* second = list->AddTemplateItem(u"keylistitem.xml", 30);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(window.FindControl(u"delay"), first->FindChild(u"delay"));
    // Index 3 is the first template row. Its delay control goes with it, and the name must pass to
    // the row that remains instead of leading to the removed control.
    list->RemoveItem(3);
    EXPECT_EQ(window.FindControl(u"delay"), second->FindChild(u"delay"));
    list->RemoveAllItems();
    // Opened just before the lookup, so that the single warning counted below is the one for the
    // name no longer found.
    WarningLog warnings;
    EXPECT_EQ(window.FindControl(u"delay"), nullptr);
    EXPECT_EQ(warnings.messages().size(), 1);
}

// Index -1 is a valid choice for a page container and hides the page that was shown. Choosing an
// index again brings its page back, so no page is lost by it.
TEST_F(ControlTest, PageContainerSelectsNoPage)
{
    Control& tabs = Find("device_tab_switch");
    EXPECT_EQ(tabs.SelectedIndex(), 0);
    tabs.Select(-1, Notify::kNo);
    EXPECT_EQ(tabs.SelectedIndex(), -1);
    EXPECT_FALSE(Find("ms_1_page").IsVisible());
    tabs.Select(0, Notify::kNo);
    EXPECT_EQ(tabs.SelectedIndex(), 0);
    EXPECT_TRUE(Find("ms_1_page").IsVisible());
    tabs.Select(1, Notify::kNo);
    EXPECT_EQ(tabs.SelectedIndex(), 1);
}

// IsVisible answers with what was set on the control itself. QWidget::isVisible would be false for
// every child of a hidden window, and the apply button could then not be told from the label that
// the skin hides.
TEST_F(ControlTest, VisibilityIsTheControlsOwnFlag)
{
    window.ShowWindow(false);
    EXPECT_FALSE(Find("ms_1_sleep_label").IsVisible()); // hidden by the skin
    EXPECT_TRUE(Find("ms_1_apply_btn").IsVisible());
    Find("ms_1_apply_btn").SetVisible(false);
    EXPECT_FALSE(Find("ms_1_apply_btn").IsVisible());
}

TEST_F(ControlTest, PositionIsInWindowCoordinates)
{
    Control& button = Find("ms_1_apply_btn");
    const QRect position = button.Position();
    EXPECT_EQ(position.size(), button.widget().size());
    // Mapping through the parents gives the expected corner. QWidget::pos would be relative to the
    // direct parent and differ for a control nested in a page.
    EXPECT_EQ(position.topLeft(), button.widget().mapTo(window.widget(), QPoint(0, 0)));
    EXPECT_GT(position.top(), Find("min_btn").Position().top());
}

TEST_F(ControlTest, BackgroundColourIsPainted)
{
    Control& button = Find("ms_1_btn_dpi_color_1");
    // The colour is written as alpha, red, green and blue, one byte each: 0xFF00FF00 is opaque
    // with red 0, green 255 and blue 0.
    button.SetBackgroundColour(0xFF00FF00u);
    EXPECT_EQ(button.BackgroundColour(), 0xFF00FF00u);
    // Rendering the widget checks what is painted, not merely the value stored for the getter.
    const QImage image = button.widget().grab().toImage();
    EXPECT_EQ(image.pixelColor(image.rect().center()), QColor(0, 255, 0));
}

// A widget of a skin role takes the colour as its palette, which the skin's style fills it with.
TEST_F(ControlTest, BackgroundColourOfARoleIsItsPaletteUnderTheSkinStyle)
{
    SkinStyle style(resources.FilePath(u"skins"));
    Control& button = Find("min_btn");
    // The role is set before the colour, because it decides how the colour is applied.
    SkinTraits::On(button.widget()).role = QStringLiteral("swatch");
    button.widget().setStyle(&style);
    button.SetBackgroundColour(0xFF00FF00u);
    // An empty style sheet shows that the colour took the palette's way. A style sheet would put
    // Qt's own style sheet style in front of the skin's.
    EXPECT_TRUE(button.widget().styleSheet().isEmpty());
    const QImage image = button.widget().grab().toImage();
    EXPECT_EQ(image.pixelColor(image.rect().center()), QColor(0, 255, 0));
    // A widget does not own its style. This button belongs to the fixture's window and outlives
    // the local style, so it must let go of it before the test returns.
    button.widget().setStyle(nullptr);
}

// A label wider than its button keeps its start whichever side it is aligned to: the left
// padding stays as empty as under a short text, and the text begins right after it.
TEST_F(ControlTest, TooLongAButtonTextLosesItsEndNotItsStart)
{
    // Declared before the button and so destroyed after it, which spares the reset that the
    // previous test needs.
    SkinStyle style(resources.FilePath(u"skins"));
    QPushButton button;
    button.setStyle(&style);
    SkinTraits& traits = SkinTraits::On(button);
    traits.role = QStringLiteral("hotspot");
    button.resize(78, 28);
    // Renders the button and cuts out columns 1 to 5 over its full height, leaving out column 0 at
    // the edge. This is the strip where the padding has to stay empty.
    const auto left_strip = [&](const QString& text) {
        button.setText(text);
        return button.grab().toImage().copy(1, 0, 5, 28);
    };
    const auto has_ink_near_left = [&](const QString& text) {
        button.setText(text);
        const QImage image = button.grab().toImage();
        // A pixel above the scanned area serves as the fill colour. Any pixel in columns 7 to 13
        // and rows 4 to 23 that differs from it counts as part of the text.
        const QColor fill = image.pixelColor(7, 3);
        for (int x = 7; x < 14; ++x)
            for (int y = 4; y < 24; ++y)
                if (image.pixelColor(x, y) != fill)
                    return true;
        return false;
    };
    const QString long_text = QStringLiteral("Macro: a very long macro name");
    for (const char* side : {"left", "right", ""}) {
        SCOPED_TRACE(side);
        traits.side = QString::fromLatin1(side);
        EXPECT_EQ(left_strip(long_text), left_strip(QStringLiteral("M")));
        // Without this, a button that drew no text at all would pass the comparison of the strips.
        EXPECT_TRUE(has_ink_near_left(long_text));
    }
}

TEST_F(ControlTest, BackgroundImageIsDrawnIntoItsDestination)
{
    Control& label = Find("ms_1_sleep_label");
    // The skin hides this label, so it is shown first, and the size set next is large enough to
    // have pixels both inside and outside the destination.
    label.SetVisible(true);
    label.widget().resize(20, 20);
    ASSERT_TRUE(label.SetBackgroundImage(u"res='skins/mark.svg' dest='2,2,10,10'"));
    QImage image = label.widget().grab().toImage();
    // The destination spans pixels 2 to 9 in both directions, so (5, 5) lies inside the red mark
    // and (15, 15) beyond it.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(15, 15), QColor(255, 0, 0));

    // The three calls fail for different reasons: a file that does not exist, a path leading out
    // of the skin folder, and a description without an image. Each logs one warning and leaves the
    // earlier image in place.
    WarningLog log;
    EXPECT_FALSE(label.SetBackgroundImage(u"res='skins/none.png'"));
    EXPECT_FALSE(label.SetBackgroundImage(u"res='../skins/mark.svg'"));
    EXPECT_FALSE(label.SetBackgroundImage(u"dest='2,2,10,10'"));
    EXPECT_EQ(label.BackgroundImage(), QStringLiteral("res='skins/mark.svg' dest='2,2,10,10'"));
    EXPECT_EQ(log.messages().size(), 3);

    ASSERT_TRUE(label.SetBackgroundImage(u""));
    image = label.widget().grab().toImage();
    EXPECT_NE(image.pixelColor(5, 5), QColor(255, 0, 0));
}

} // namespace
} // namespace velmorant::ui::testing
