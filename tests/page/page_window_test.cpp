#include "abi/messages.h"
#include "page/battery_widgets.h"
#include "protocol/profile_session.h"
#include "tests/page/page_fixture.h"
#include "tests/support/wheel_event.h"
#include "ui/control.h"
#include "ui/skin_look.h"
#include "ui/skin_style.h"
#include "ui/skin_traits.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmorant {
namespace {

// The main window shown, with a mouse connected, as the user sees it.
class ShownPageTest : public testing::PageTest {
protected:
    // The program's own look, which sizes what it draws.
    void PrepareSkin() override
    {
        QApplication::setStyle(new ui::SkinStyle(resources.FilePath(u"skins")));
    }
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

// The section switches with their bodies, as the page pairs them; lighting is never shown.
struct Section {
    const char* check;
    const char* body;
};

constexpr Section kSections[] = {
    {"ms_1_check_profile", "ms_1_ver_profile"},
    {"ms_1_check_power", "ms_1_ver_power"},
    {"ms_1_check_button", "ms_1_hor_button"},
    {"ms_1_check_dpi", "ms_1_ver_dpi"},
    {"ms_1_check_prate", "ms_1_ver_prate"},
    {"ms_1_check_power_setting", "ms_1_ver_power_setting"},
    {"ms_1_check_key_debounce", "ms_1_hor_key_debounce"},
    {"ms_1_check_lift_of_distance", "ms_1_hor_lift_of_distance"},
    {"ms_1_check_ripple_control", "ms_1_hor_ripple_control"},
    {"ms_1_check_angle_snap", "ms_1_hor_angle_snap"},
    {"ms_1_check_mouse_attribute", "ms_1_ver_mouse_attribute"},
};

// What a widget's place is counted in: the content of the scroll area around it, so that
// scrolling moves nothing, or else the window.
QWidget* ContentOf(QWidget* widget, QWidget& window)
{
    for (QWidget* parent = widget->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area->widget();
    }
    return &window;
}

// The section's header brought into view in its scroll area, for the pictures.
void ScrollTo(QWidget& window, const char* check)
{
    QWidget* header = window.findChild<QWidget*>(QString::fromLatin1(check));
    for (QWidget* parent = header->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent)) {
            area->ensureWidgetVisible(header, 0, 120);
            return;
        }
    }
}

// Where each shown header, body and a few lone controls sit in the window.
std::map<std::string, QRect> Geometry(QWidget& window)
{
    std::vector<const char*> names = {"ms_1_wired", "ms_1_progress_power", "ms_1_apply_btn",
                                      "ms_1_btn_macro"};
    for (const Section& section : kSections) {
        names.push_back(section.check);
        names.push_back(section.body);
    }
    std::map<std::string, QRect> geometry;
    for (const char* name : names) {
        auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
        if (widget != nullptr && widget->isVisible())
            geometry[name] = QRect(widget->mapTo(ContentOf(widget, window), QPoint()),
                                   widget->size());
    }
    return geometry;
}

// The card (a column of the page) that holds the widget, or null.
const QWidget* CardOf(const QWidget* widget)
{
    while (widget != nullptr && ui::SkinRole(widget) != QStringLiteral("card"))
        widget = widget->parentWidget();
    return widget;
}

// Pictures of the window at 1x and 2x, for people to look at; written where the build asks.
void Picture(QWidget& window, const std::string& name)
{
#ifdef VELMORANT_ARTIFACTS_DIR
    for (int scale : {1, 2}) {
        const QString folder = QStringLiteral(VELMORANT_ARTIFACTS_DIR "/sections/%1x").arg(scale);
        QDir().mkpath(folder);
        QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        window.render(&image);
        image.save(folder + QLatin1Char('/') + QString::fromStdString(name) +
                   QStringLiteral(".png"));
    }
#else
    (void)window;
    (void)name;
#endif
}

class SectionLayoutTest : public ShownPageTest, public ::testing::WithParamInterface<Section> {
protected:
    void Settle()
    {
        timers.Advance(20);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }
};

TEST_P(SectionLayoutTest, CollapsingMovesOnlyWhatIsBelowItAndStretchesNothing)
{
    const Section& section = GetParam();
    QWidget& top = *window->widget();
    Settle();
    const auto expanded = Geometry(top);
    ASSERT_TRUE(expanded.count(section.body)) << "the section is not shown";
    const QRect body = expanded.at(section.body);
    Picture(top, "expanded");
    ScrollTo(top, section.check);
    Settle();
    EXPECT_EQ(Geometry(top), expanded) << "scrolling moved what the test compares";
    Picture(top, std::string("expanded_") + section.check);

    Control(section.check).SetChecked(false, ui::Notify::kYes);
    Settle();
    const auto collapsed = Geometry(top);
    Picture(top, std::string("collapsed_") + section.check);
    EXPECT_FALSE(collapsed.count(section.body));

    std::optional<int> shift;
    const QWidget* body_widget = top.findChild<QWidget*>(QString::fromLatin1(section.body));
    for (const auto& [name, before] : expanded) {
        const QWidget* widget = top.findChild<QWidget*>(QString::fromStdString(name));
        if (widget == body_widget || body_widget->isAncestorOf(widget))
            continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(collapsed.count(name));
        const QRect after = collapsed.at(name);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.x(), before.x());
        const bool below = before.top() >= body.bottom() && CardOf(widget) == CardOf(body_widget);
        if (!below) {
            EXPECT_EQ(after.y(), before.y());
            continue;
        }
        // Everything below the body closes up by the same amount.
        if (!shift)
            shift = after.y() - before.y();
        EXPECT_EQ(after.y() - before.y(), *shift);
        EXPECT_LT(*shift, 0);
    }

    Control(section.check).SetChecked(true, ui::Notify::kYes);
    Settle();
    EXPECT_EQ(Geometry(top), expanded);
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionLayoutTest, ::testing::ValuesIn(kSections),
                         [](const ::testing::TestParamInfo<Section>& info) {
                             return std::string(info.param.check + 5);
                         });

// Which widgets paint, and what they paint.
class PaintLog final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted[watched->objectName().toStdString()] +=
                static_cast<QPaintEvent*>(event)->region();
        return false;
    }

    std::map<std::string, QRegion> painted;
};

// What the window paints over three frames of an animation, by widget name.
std::map<std::string, QRegion> PaintedOverFrames(QWidget& window,
                                                 const std::function<void()>& next_frame)
{
    // The window asks to be painted on a timer of the platform's own.
    QTest::qWait(50);
    PaintLog log;
    for (QWidget* widget : window.findChildren<QWidget*>())
        widget->installEventFilter(&log);
    window.installEventFilter(&log);
    for (int frame = 0; frame < 3; ++frame) {
        next_frame();
        QTest::qWait(20);
    }
    return log.painted;
}

TEST_F(ShownPageTest, AFrameOfAnAnimationRepaintsItsOwnRectangleAlone)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
    page().link().battery().ShowCharging(std::nullopt);
    timers.Advance(kChargeAnimationMs);
    const QWidget& bar = Control("ms_1_progress_power").widget();
    EXPECT_EQ(PaintedOverFrames(*window->widget(), [&] { timers.Advance(kChargeAnimationMs); }),
              (std::map<std::string, QRegion>{{"ms_1_progress_power", bar.visibleRegion()}}));

    // The ring turns on a timer of its own while an apply runs; a frame is an update.
    QWidget& ring = Control("apply_ring").widget();
    ring.setVisible(true);
    EXPECT_EQ(PaintedOverFrames(*window->widget(), [&] { ring.update(); }),
              (std::map<std::string, QRegion>{{"apply_ring", ring.visibleRegion()}}));
    ring.setVisible(false);
}

TEST_F(ShownPageTest, EveryTextIsDrawnInTheSkinsOneFamilyInFewFontsAndARoleInOne)
{
    const QFont skin = ui::SkinFont();
    ASSERT_EQ(skin.families().size(), 1);
    std::map<QString, QFont> role_fonts;
    // Each size and weight is a font engine that Qt sets up and fills before the first paint.
    std::set<std::pair<int, bool>> looks;
    for (QWidget* widget : window->widget()->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        const std::string name = widget->objectName().toStdString();
        EXPECT_EQ(QFontInfo(widget->font()).family(), skin.family()) << name;
        const QString role = ui::SkinRole(widget);
        if (const auto [known, first] = role_fonts.emplace(role, widget->font()); !first)
            EXPECT_EQ(widget->font(), known->second) << name;
        looks.emplace(widget->font().pixelSize(), widget->font().bold());
    }
    const auto look = [](ui::TextSize size, bool bold) {
        return std::pair(ui::SkinFont(size, bold, 0).pixelSize(), bold);
    };
    EXPECT_EQ(looks,
              (std::set{look(ui::TextSize::kBody, false), look(ui::TextSize::kBody, true),
                        look(ui::TextSize::kSmall, false), look(ui::TextSize::kHeading, true)}));
}

TEST(BatteryIcon, TheLevelFillsFiveSteps)
{
    const struct {
        int level;
        int steps;
    } cases[] = {{-1, 0}, {0, 0},  {1, 1},  {15, 1},  {20, 1},
                 {21, 2}, {60, 3}, {99, 5}, {100, 5}, {180, 5}};
    for (const auto& test : cases)
        EXPECT_EQ(BatteryIcon::StepsFor(test.level), test.steps) << test.level;
}

// The bar keeps each value's picture: a value drawn again, another range or another size must
// still show what a bar drawn afresh shows.
TEST(PowerBar, AKeptPictureShowsWhatAFreshBarShows)
{
    const auto picture = [](PowerBar& bar, int value) {
        bar.setValue(value);
        return bar.grab().toImage();
    };
    PowerBar fresh;
    PowerBar kept;
    for (PowerBar* bar : {&fresh, &kept}) {
        bar->setRange(0, 100);
        bar->resize(128, 8);
    }
    const QImage at_30 = picture(kept, 30);
    EXPECT_NE(picture(kept, 60), at_30);
    EXPECT_EQ(picture(kept, 30), at_30);

    kept.setRange(0, 60);
    fresh.setRange(0, 60);
    EXPECT_EQ(picture(kept, 30), picture(fresh, 30));
    kept.resize(200, 8);
    fresh.resize(200, 8);
    EXPECT_EQ(picture(kept, 30), picture(fresh, 30));
}

} // namespace
} // namespace velmorant
