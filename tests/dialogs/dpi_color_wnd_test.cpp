/*
 * Drives the colour picker dialog through its real skin: simulated clicks, typing and palette
 * drags go in, and the tests compare the picked colour with the component edits, the preview and
 * the palette. A test body hands a callback to the fixture's Run, which creates the window, queues
 * the callback and blocks in the modal loop until the dialog ends. Checks of what is on screen
 * therefore sit inside the callback, and checks of the result come after it. The work area is
 * injected, so placement does not depend on the real screen.
 */
#include "dialogs/colour_palette.h"
#include "dialogs/dpi_color_wnd.h"
#include "tests/support/qt_test_environment.h"
#include "ui/control.h"
#include "ui/resource_manager.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace velmorant {
namespace {

using Texts = std::vector<std::string>;

// Colours are 0xAARRGGBB: here alpha 255, red 0, green 0, blue 255.
constexpr std::uint32_t kBlue = 0xFF0000FFu;
const QRect kWorkArea(0, 0, 1920, 1040);

// The picker over the real skin, run modally as the program runs it; `during` acts as the user
// while it is open.
class DpiColorWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.SetResourcePath(qEnvironmentVariable("VELMORANT_SOURCE_DIR") +
                                  QStringLiteral("/res"));
        ASSERT_TRUE(resources.LoadLanguage(u"lan.xml"));
        // Has to come before Create builds the controls, or the skin's ColorPallet would fall back
        // to a placeholder instead of a ColourPalette.
        RegisterColourPalette(resources);
        picker.color = kBlue;
        picker.position = QPoint(300, 200);
        // Ignores the point it is given and reads the fixture's member when called, so a test can
        // change work_area before it calls Run.
        picker.work_area = [this](QPoint) { return work_area; };
    }

    // Returns 1 after confirm and 0 after cancel or a plain close; -1 means that the callback left
    // the dialog open.
    int Run(const std::function<void()>& during)
    {
        EXPECT_TRUE(
            picker.Create(resources, nullptr, QString(), ui::kWindowFrameless | ui::kWindowTool));
        bool ran = false;
        // The timer cannot fire before an event loop runs, so the callback is queued here and
        // starts inside ShowModal's loop.
        QTimer::singleShot(0, [&] {
            ran = true;
            during();
            // A test that did not end the dialog itself leaves it as the user would not.
            if (picker.IsWindowVisible())
                picker.Close(-1);
        });
        const int result = picker.ShowModal();
        // If the modal loop ended before the callback ran, none of its checks would have been
        // made; this turns that case into a failure.
        EXPECT_TRUE(ran);
        return result;
    }

    // The name must exist in the skin, since the result of the lookup is dereferenced as it is.
    ui::Control& Find(const QString& name) { return *picker.FindControl(name); }
    QWidget& Widget(const QString& name) { return Find(name).widget(); }
    void Click(const QString& name) { QTest::mouseClick(&Widget(name), Qt::LeftButton); }
    // Ctrl+A selects the old text so that the typed keys replace it. An empty text needs the
    // Backspace: with no keys to send, the old text would stay.
    void Type(const char* edit, const QString& text)
    {
        QWidget& widget = Widget(QString::fromLatin1(edit));
        QTest::keyClick(&widget, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(&widget, Qt::Key_Backspace);
        else
            QTest::keyClicks(&widget, text);
    }
    std::vector<std::string> Components()
    {
        return {Find(QStringLiteral("r_edit")).Text().toStdString(),
                Find(QStringLiteral("g_edit")).Text().toStdString(),
                Find(QStringLiteral("b_edit")).Text().toStdString()};
    }
    std::uint32_t Shown() { return Find(QStringLiteral("color_show_control")).BackgroundColour(); }
    std::uint32_t PaletteColour() { return Find(QStringLiteral("ColorPallet")).SelectedColour(); }

    ui::ResourceManager resources;
    CDpiColorWnd picker;
    QRect work_area = kWorkArea;
};

TEST_F(DpiColorWndTest, OpensWithTheColourAtItsPositionWithItsOwnSize)
{
    const int result = Run([&] {
        EXPECT_EQ(Components(), (Texts{"0", "0", "255"}));
        EXPECT_EQ(Shown(), kBlue);
        EXPECT_EQ(PaletteColour(), kBlue);
        // The test sets only the corner, so 250 by 200 is the dialog's own size. Its far edges,
        // 550 and 400, lie inside the work area, so nothing is moved.
        EXPECT_EQ(picker.WindowRect(), QRect(300, 200, 250, 200));
        EXPECT_EQ(picker.widget()->windowFlags() & Qt::FramelessWindowHint,
                  Qt::FramelessWindowHint);
        // The skin's palette is our own widget, not the placeholder it would fall back to.
        EXPECT_NE(qobject_cast<ColourPalette*>(&Widget(QStringLiteral("ColorPallet"))), nullptr);
        Click(QStringLiteral("confirm_btn"));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(picker.color, kBlue);
}

TEST_F(DpiColorWndTest, StaysInsideTheWorkArea)
{
    // The corner is pulled in just far enough for the whole window to fit: 1800 + 250 passes 1920,
    // so x becomes 1920 - 250 = 1670, and 950 + 200 passes 1040, so y becomes 840. On the second
    // screen 1850 and 10 rise to its origin, 1920 and 40. An empty area leaves the position alone.
    const struct {
        QPoint position;
        QRect work_area;
        QRect expected;
    } cases[] = {
        {{300, 200}, kWorkArea, {300, 200, 250, 200}},
        // 200 pixels left of a button near the left edge.
        {{-150, 100}, kWorkArea, {0, 100, 250, 200}},
        {{1800, 950}, kWorkArea, {1670, 840, 250, 200}},
        // A second screen to the right, with a panel on top.
        {{1850, 10}, {1920, 40, 1280, 984}, {1920, 40, 250, 200}},
        {{500, 500}, QRect(), {500, 500, 250, 200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DpiColorRect(c.position, c.work_area), c.expected)
            << c.position.x() << "," << c.position.y();

    // The same case through the open window, which shows that the dialog applies the rule to its
    // position.
    picker.position = QPoint(1800, 950);
    Run([&] { EXPECT_EQ(picker.WindowRect(), QRect(1670, 840, 250, 200)); });
}

TEST_F(DpiColorWndTest, PresetsSetTheColourAndTheComponents)
{
    const int result = Run([&] {
        for (int n = 1; n <= 16; ++n) {
            const QString name = QStringLiteral("mouse_dpi_color_%1").arg(n);
            // The control names count from 1 and the table from 0.
            const std::uint32_t preset = kDpiColorPresets[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(Find(name).BackgroundColour(), preset) << n;
            Click(name);
            EXPECT_EQ(picker.color, preset) << n;
            EXPECT_EQ(PaletteColour(), preset) << n;
            EXPECT_EQ(Shown(), preset) << n;
            EXPECT_EQ(Components(),
                      Texts({std::to_string((preset >> 16) & 0xFF),
                             std::to_string((preset >> 8) & 0xFF), std::to_string(preset & 0xFF)}))
                << n;
        }
        // The loop takes its expected values from the preset table, so it cannot notice a wrong
        // entry there. This one is checked against literals: 0xFFFF5400 is red 255, green 0x54 =
        // 84, blue 0.
        Click(QStringLiteral("mouse_dpi_color_7"));
        EXPECT_EQ(Components(), (Texts{"255", "84", "0"}));
        Click(QStringLiteral("confirm_btn"));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(picker.color, 0xFFFF5400u);
}

TEST_F(DpiColorWndTest, TypedComponentsAreForcedIntoRange)
{
    // Each colour differs from blue in the typed component alone: green 300 is cut to 255 and
    // gives 0xFF00FFFF, and red 128 is 0x80 and gives 0xFF8000FF.
    const struct {
        const char* edit;
        QString typed;
        QString shown;
        std::uint32_t colour; // starting from blue each time
    } cases[] = {
        {"g_edit", QStringLiteral("300"), QStringLiteral("255"), 0xFF00FFFFu},
        {"g_edit", QStringLiteral("-5"), QStringLiteral("0"), 0xFF0000FFu},
        {"r_edit", QStringLiteral("128"), QStringLiteral("128"), 0xFF8000FFu},
        // Not a number: taken as 0, the text stays as typed.
        {"b_edit", QStringLiteral("x"), QStringLiteral("x"), 0xFF000000u},
        {"b_edit", QString(), QString(), 0xFF000000u},
    };
    Run([&] {
        // The cases share one open dialog. The preset click rewrites all three edits, so an "x" or
        // an empty text does not carry over into the next case.
        for (const auto& c : cases) {
            Click(QStringLiteral("mouse_dpi_color_5")); // blue again
            Type(c.edit, c.typed);
            const std::string what = c.edit + (" " + c.typed.toStdString());
            EXPECT_EQ(Find(QString::fromLatin1(c.edit)).Text(), c.shown) << what;
            EXPECT_EQ(picker.color, c.colour) << what;
            EXPECT_EQ(PaletteColour(), c.colour);
            EXPECT_EQ(Shown(), c.colour);
        }
        // The other edits are not rewritten while one is typed in.
        Click(QStringLiteral("mouse_dpi_color_5"));
        // A rewrite from the colour would turn "007" into "7", so the zeros that survive show that
        // this edit was left alone.
        Find(QStringLiteral("r_edit")).SetText(QStringLiteral("007"));
        Type("g_edit", QStringLiteral("1"));
        EXPECT_EQ(Components(), (Texts{"007", "1", "255"}));
    });
}

// Drags from inside a part of the palette to a point, which may lie outside it: the drag keeps to
// the part where it began, clamped to its edges.
void Drag(QWidget& palette, QPoint from, QPoint to)
{
    QTest::mousePress(&palette, Qt::LeftButton, {}, from);
    QTest::mouseMove(&palette, to);
    QTest::mouseRelease(&palette, Qt::LeftButton, {}, to);
}

TEST_F(DpiColorWndTest, ThePaletteChoosesByPointAndKeepsItsHueThroughWhite)
{
    const int result = Run([&] {
        auto& palette = static_cast<ColourPalette&>(Widget(QStringLiteral("ColorPallet")));
        const QRect field = palette.FieldRect();
        const QRect strip = palette.HueStripRect();
        // The target lies beyond the corner, so the point is clamped to the top left, where the
        // field is white.
        Drag(palette, field.center(), field.topLeft() - QPoint(5, 5));
        EXPECT_EQ(picker.color, 0xFFFFFFFFu);
        EXPECT_EQ(Components(), (Texts{"255", "255", "255"}));
        EXPECT_EQ(Shown(), 0xFFFFFFFFu);
        Drag(palette, field.center(), field.topRight() + QPoint(5, -5));
        // White carries no hue of its own. Getting blue back at the top right shows that the
        // palette remembers the hue instead of deriving it from the current colour.
        EXPECT_EQ(picker.color, kBlue);
        Drag(palette, field.center(), field.bottomRight() + QPoint(5, 5));
        EXPECT_EQ(picker.color, 0xFF000000u);
        // The hue strip's left end is red; the field's top right corner shows it pure.
        Drag(palette, strip.center(), strip.center() - QPoint(strip.width(), 0));
        // The last field point was at the black bottom edge, where a hue does not show, so the
        // point has to return to the top right corner before red can be seen.
        Drag(palette, field.center(), field.topRight() + QPoint(5, -5));
        EXPECT_EQ(picker.color, 0xFFFF0000u);
        EXPECT_EQ(Components(), (Texts{"255", "0", "0"}));
        Click(QStringLiteral("confirm_btn"));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(picker.color, 0xFFFF0000u);
}

TEST_F(DpiColorWndTest, OnlyConfirmAccepts)
{
    const struct {
        const char* what;
        std::function<void(CDpiColorWnd&)> end;
    } cases[] = {
        {"cancel", [&](CDpiColorWnd&) { Click(QStringLiteral("cancel_btn")); }},
        {"closed", [](CDpiColorWnd& window) { window.widget()->close(); }},
    };
    for (const auto& c : cases) {
        const int result = Run([&] {
            // Picking a preset first gives the dialog a changed colour to refuse. Only the return
            // value is checked here, not what picker.color holds afterwards.
            Click(QStringLiteral("mouse_dpi_color_11"));
            c.end(picker);
        });
        EXPECT_EQ(result, 0) << c.what;
    }
}

} // namespace
} // namespace velmorant
