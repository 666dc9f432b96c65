// Every text of the main window, the dialogs, the macro editor and the menus, as painted in
// German, French and English: none runs past its widget, loses its end to an ellipsis or sits in
// a widget cut by its parent. CTest runs it at scale factor 1 and again at 2.
#include "abi/messages.h"
#include "device/battery_display.h"
#include "dialogs/msg_wnd.h"
#include "tests/page/page_fixture.h"
#include "ui/popup_menu.h"
#include "ui/skin_style.h"
#include "ui/window.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTextItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmorant {
namespace {

struct PaintedText {
    QString text;
    QRectF rect;
};

// Keeps the text a widget paints, where it goes, and draws nothing else.
class TextPaintEngine final : public QPaintEngine {
public:
    TextPaintEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice* device) override
    {
        texts.clear();
        transform_ = QTransform();
        ratio_ = device->devicePixelRatioF();
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyTransform)
            transform_ = state.transform();
    }
    void drawTextItem(const QPointF& baseline, const QTextItem& item) override
    {
        const QRectF rect(baseline.x(), baseline.y() - item.ascent(), item.width(),
                          item.ascent() + item.descent());
        // The painter scales to device pixels; the widget's edges are in its own units.
        const QRectF mapped = transform_.mapRect(rect);
        texts.push_back({item.text(), QRectF(mapped.topLeft() / ratio_, mapped.size() / ratio_)});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return User; }

    std::vector<PaintedText> texts;

private:
    QTransform transform_;
    qreal ratio_ = 1;
};

// A surface of the widget's size and resolution that keeps what text is painted on it.
class TextPaintDevice final : public QPaintDevice {
public:
    explicit TextPaintDevice(const QWidget& widget)
        : size_(widget.size()), dpi_(widget.logicalDpiX()), ratio_(widget.devicePixelRatioF())
    {}

    QPaintEngine* paintEngine() const override { return &engine; }

    mutable TextPaintEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / (10 * dpi_);
        case PdmHeightMM:
            return size_.height() * 254 / (10 * dpi_);
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDevicePixelRatio:
            return static_cast<int>(ratio_);
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(ratio_ * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    int dpi_;
    qreal ratio_;
};

QString Describe(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                         : widget.objectName();
}

// The text a widget holds, against which an ellipsis it paints counts as a loss.
QString OwnText(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    QString items;
    for (const QAction* action : widget.actions())
        items += action->text();
    return items;
}

// Whether the widgets around it leave the widget whole, up to the window or to the content of a
// scroll area, which scrolling brings into view.
bool WhollyInside(const QWidget& widget)
{
    QRect rect = widget.rect();
    for (const QWidget* child = &widget; !child->isWindow(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) != nullptr)
            return true;
        rect.translate(child->pos());
        if (!parent->rect().contains(rect))
            return false;
    }
    return true;
}

// Every text that a widget of the window shows cut off: painted past its edges, shortened with
// an ellipsis, or in a widget that the widgets around it cut.
std::vector<std::string> CutTexts(QWidget& window)
{
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.push_back(&window);
    std::vector<std::string> cut;
    for (QWidget* widget : widgets) {
        if (!widget->isVisible() || widget->size().isEmpty())
            continue;
        TextPaintDevice device(*widget);
        widget->render(&device, QPoint(), QRegion(), {});
        const QRectF inside = QRectF(widget->rect()).adjusted(-1, -1, 1, 1);
        const bool held_whole = WhollyInside(*widget);
        for (const PaintedText& painted : device.engine.texts) {
            QString fault;
            if (!inside.contains(painted.rect))
                fault = QStringLiteral("runs past its %1x%2 widget")
                            .arg(widget->width())
                            .arg(widget->height());
            else if (painted.text.contains(QChar(0x2026)) &&
                     !OwnText(*widget).contains(QChar(0x2026)))
                fault = QStringLiteral("is shortened: its whole wants %1 pixels more")
                            .arg(widget->fontMetrics().horizontalAdvance(OwnText(*widget)) -
                                 static_cast<int>(painted.rect.width()));
            else if (!held_whole)
                fault = QStringLiteral("is in a widget cut by its parent");
            if (!fault.isEmpty())
                cut.push_back(QStringLiteral("%1 '%2' %3")
                                  .arg(Describe(*widget), painted.text, fault)
                                  .toStdString());
        }
    }
    return cut;
}

void Settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// A window over its skin alone, and the parts of it that its code shows or hides later.
struct SkinCase {
    const char* skin;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

const SkinCase kDialogSkins[] = {
    {"MS/MS_1/profilename.xml", {}, {}},
    {"DpiColorDialog.xml", {}, {}},
    {"shortcut.xml", {}, {}},
    {"MS/MS_1/selectmacro.xml", {}, {}},
    {"MS/MS_1/ms_1_macropage.xml",
     {"ms_1_macro_mouse_event_tab", "macro_recording_indicator"},
     {"ms_1_macro_name_tab"}},
};

// The longest name a file may have (255 bytes), without a space to wrap at.
constexpr char kLongestFileName[] =
    "Shooter_and_strategy_games_for_the_long_winter_evenings_with_friends_and_family_"
    "DPI_stages_800_1600_3200_6400_polling_1000Hz_lights_off_after_5_minutes_"
    "sleep_after_10_minutes_debounce_8ms_lift_off_high_ripple_off_angle_snapping_on_"
    "version_2026-12-21_2.pro";
static_assert(sizeof kLongestFileName - 1 == 255);

// Every message the program puts in a message box, with a long file name where it names one.
constexpr struct {
    const char* key;
    const char* argument;
} kMessages[] = {
    {"one_profile_text", ""},
    {"delete_profile_text", ""},
    {"import_fail_text", "Shooter and strategy games, evening.pro"},
    {"export_fail_text", "Shooter and strategy games, evening.pro"},
    {"import_fail_text", "Shooter_and_strategy_games_evening.pro"},
    {"export_fail_text", kLongestFileName},
    {"restore_text", ""},
    {"one_click_text", ""},
    {"warn_name_1_text", ""},
    {"warn_name_2_text", ""},
    {"delete_macro_text", ""},
    {"macro_export_failed_text", ""},
    {"macro_file_length_text", ""},
    {"macro_file_count_text", ""},
    {"macro_file_unreadable_text", ""},
};

// What the page shows only at times: the indicators of all three links at once, the notice of
// changes that wait for the mouse and the line of a failed save.
constexpr const char* kMainShownLater[] = {"ms_1_wired", "ms_1_wireless", "ms_1_BLE",
                                           "ms_1_label_waiting", "ms_1_save_state"};

void SetShown(QWidget& root, const std::vector<const char*>& names, bool shown)
{
    for (const char* name : names) {
        auto* widget = root.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr) << name;
        widget->setVisible(shown);
    }
}

constexpr const char* kMenus[] = {"traymenu.xml", "MS/MS_1/ms_1_menu.xml"};

// Each window in each language, at the size it takes on a 1920x1080 screen at the scale factor
// that CTest runs the test with.
class TextFitsTest : public testing::PageTest {
protected:
    void PrepareSkin() override
    {
        QApplication::setStyle(new ui::SkinStyle(resources.FilePath(u"skins")));
    }

    static QRect ScreenArea()
    {
        const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        return {0, 0, static_cast<int>(1920 / scale), static_cast<int>(1080 / scale)};
    }

    void ExpectWhole(QWidget& shown, const QString& what)
    {
        Settle();
        std::string cut;
        for (const std::string& text : CutTexts(shown))
            cut += "\n  " + text;
        EXPECT_TRUE(cut.empty()) << what.toStdString() << " in " << language_ << ":" << cut;
    }

    std::string language_;
};

TEST_F(TextFitsTest, EveryTextOfEveryWindowIsShownWholeInEachLanguage)
{
    const QSize full = window->widget()->size();
    for (const char* language : {"de", "fr", "en"}) {
        language_ = language;
        ASSERT_TRUE(resources.SetLanguage(QString::fromLatin1(language)));

        QWidget& main = *window->widget();
        main.setGeometry(ui::FitInto(QRect(QPoint(), full), ScreenArea()));
        window->ShowWindow(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        for (const int connected : {0, 1}) {
            page().link().state().any_connected = connected;
            window->SendMessage(MSG_DEVICE_STATE);
            page().link().battery().ShowCharging(100);
            ExpectWhole(main,
                        QStringLiteral("the main window, mouse connected: %1").arg(connected));
        }
        if (main.size() == full) {
            const auto& scroll = static_cast<QAbstractScrollArea&>(Control("main_scroll").widget());
            EXPECT_FALSE(scroll.verticalScrollBar()->isVisible());
            EXPECT_FALSE(scroll.horizontalScrollBar()->isVisible());
        }
        Control("ms_1_save_state")
            .SetText(resources.GetText(u"save_failed_text")
                         .arg(QStringLiteral("Data/ms_1/pro.data"),
                              QStringLiteral("No space left on device")));
        const std::vector<const char*> later(std::begin(kMainShownLater),
                                             std::end(kMainShownLater));
        SetShown(main, later, true);
        ExpectWhole(main, QStringLiteral("the main window with its notices"));
        // The page's actions stay in view, however little of the page the screen leaves.
        for (const char* name : {"ms_1_btn_macro", "ms_1_btn_reset", "ms_1_apply_btn"}) {
            const QWidget& action = Control(name).widget();
            EXPECT_EQ(action.visibleRegion(), QRegion(action.rect())) << name;
        }
        SetShown(main, later, false);

        for (const SkinCase& test : kDialogSkins) {
            testing::SkinWindow dialog(QString::fromLatin1(test.skin));
            ASSERT_TRUE(dialog.Create(resources, nullptr, QString(), ui::kWindowFrameless));
            dialog.ShowWindow(true);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.widget()));
            ExpectWhole(*dialog.widget(), QString::fromLatin1(test.skin));
            // Every page of the window's page stacks, as its code turns to them.
            for (QStackedWidget* pages : dialog.widget()->findChildren<QStackedWidget*>()) {
                for (int page = 1; page < pages->count(); ++page) {
                    pages->setCurrentIndex(page);
                    ExpectWhole(*dialog.widget(), QStringLiteral("%1, page %2 of %3")
                                                      .arg(QString::fromLatin1(test.skin))
                                                      .arg(page)
                                                      .arg(pages->objectName()));
                }
            }
            if (test.shown.empty() && test.hidden.empty())
                continue;
            SetShown(*dialog.widget(), test.shown, true);
            SetShown(*dialog.widget(), test.hidden, false);
            ExpectWhole(*dialog.widget(),
                        QString::fromLatin1(test.skin) + QStringLiteral(", later"));
        }

        for (const auto& message : kMessages) {
            CMsgWnd box;
            box.title_key = QStringLiteral("warning_title_text");
            box.message_key = QString::fromLatin1(message.key);
            box.message_argument = QString::fromUtf8(message.argument);
            ASSERT_TRUE(box.Create(resources, nullptr, QString(), ui::kWindowFrameless));
            box.ShowWindow(true);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box.widget()));
            ExpectWhole(*box.widget(), QString::fromLatin1(message.key));
        }

        for (const char* file : kMenus) {
            ui::PopupMenu menu(*window, QString::fromLatin1(file));
            ASSERT_TRUE(menu.IsLoaded());
            menu.Popup(QPoint());
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* shown = qobject_cast<QMenu*>(top);
                if (shown == nullptr || !shown->isVisible())
                    continue;
                std::vector<QMenu*> menus = {shown};
                for (std::size_t at = 0; at < menus.size(); ++at) {
                    for (QAction* action : menus[at]->actions()) {
                        if (action->menu() != nullptr)
                            menus.push_back(action->menu());
                    }
                    menus[at]->resize(menus[at]->sizeHint());
                    menus[at]->show();
                    ExpectWhole(*menus[at], QString::fromLatin1(file));
                }
            }
        }
    }
}

} // namespace
} // namespace velmorant
