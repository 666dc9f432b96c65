/*
 * Checks how a skin's XML becomes a tree of Qt widgets, and how the tokens read from it are kept
 * on disk and used again. The fixture's tests write their text as skin.xml into a temporary
 * folder, build it through LoadSkinFile and look into the finished tree by object name. Warnings
 * count as a second result: a WarningLog is set up before the load, and its messages are then
 * compared in number and text. The cache test for whole windows tells the two sources apart by
 * putting one skin's tokens under another's name. The last test leaves widgets out and calls
 * CachedSkinTokens directly, to see which files it removes.
 */
#include "tests/support/qt_test_environment.h"
#include "tests/support/temp_folder.h"
#include "ui/skin_cache.h"
#include "ui/skin_loader.h"
#include "ui/skin_tokens.h"
#include "ui/skin_traits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace velmorant::ui::testing {
namespace {

// googletest makes a new fixture for each test, so a widget class registered or a cache folder set
// in one test does not reach the next.
class SkinLoaderTest : public ::testing::Test {
protected:
    // Both members exist by the time this body runs. The path has to be set before the first Load,
    // which asks the manager where skin.xml lies.
    SkinLoaderTest() { resources.SetResourcePath(QString::fromStdString(folder.path().string())); }

    // Builds a skin file of that text; the widget comes back owned by the test.
    std::unique_ptr<QWidget> Load(const QString& text, QWidget* parent = nullptr,
                                  Qt::WindowFlags flags = {})
    {
        // The name is the same at each call, and WriteOnly alone truncates, so a second Load in
        // one test replaces the first text. The cache test relies on this to change a skin under
        // an unchanged name.
        QFile file(resources.FilePath(u"skin.xml"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        // Closing flushes what QFile still buffers; the loader opens the file by itself and could
        // otherwise read only a part.
        file.close();
        // The pointer owns the widget even when a parent is given. That works as long as it is
        // destroyed before the parent: the widget then takes itself off the parent's list of
        // children. The other way round it would be deleted twice.
        return std::unique_ptr<QWidget>(LoadSkinFile(resources, u"skin.xml", parent, flags));
    }

    // A file whose top widget holds `body`.
    std::unique_ptr<QWidget> LoadTop(const char* body)
    {
        return Load(QStringLiteral("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"top\">%1"
                                   "</widget></ui>")
                        .arg(QString::fromUtf8(body)));
    }

    // Declared before the manager, so the folder is made first and outlives it.
    velmorant::testing::TempFolder folder;
    ResourceManager resources;
};

// Gives a reference, so that checks can be written without a null test each time. A name that is
// not found throws instead, which googletest reports as a failure of the running test.
template <typename Kind>
Kind& Child(const QWidget& top, const char* name)
{
    // The search goes through all levels, so widgets inside pages or scroll areas are found too.
    // It also accepts classes derived from Kind, so a match for QWidget says nothing about the
    // exact class.
    Kind* found = top.findChild<Kind*>(QString::fromLatin1(name));
    if (found == nullptr)
        throw std::runtime_error(name);
    return *found;
}

// The one warning a case gave holds the text expected.
void ExpectOneWarning(const WarningLog& warnings, const char* expected)
{
    const QStringList messages = warnings.messages();
    // Stops before messages[0] is read from an empty list. ASSERT_EQ only leaves this function;
    // the calling test goes on with its next step.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8(expected))) << messages[0].toStdString();
}

// Each case is one piece of XML with a check of the widgets it gives. Besides the values, the case
// must give no warning at all, so a property that is applied but also complained about fails.
TEST_F(SkinLoaderTest, WidgetsTakeThePropertiesTheirFileGives)
{
    const struct {
        const char* widget;
        // The checks return nothing because ASSERT macros need a void function. A failing one
        // leaves only its lambda, and the loop goes on with the next case.
        std::function<void(const QWidget& top)> check;
    } cases[] = {
        {R"(<widget class="QLabel" name="w">
             <property name="text"><string>Hello</string></property>
             <property name="alignment"><set>Qt::AlignRight|Qt::AlignVCenter</set></property>
             <property name="wordWrap"><bool>true</bool></property></widget>)",
         [](const QWidget& top) {
             const auto& label = Child<QLabel>(top, "w");
             EXPECT_EQ(label.text(), QStringLiteral("Hello"));
             // The file joins two flags with a bar, and both must arrive; a reader that took only
             // the first name would lose the vertical part.
             EXPECT_EQ(label.alignment(), Qt::AlignRight | Qt::AlignVCenter);
             EXPECT_TRUE(label.wordWrap());
         }},
        {R"(<widget class="QPushButton" name="w">
             <property name="minimumSize"><size><width>40</width><height>30</height></size></property>
             <property name="maximumSize"><size><width>50</width><height>31</height></size></property>
             <property name="focusPolicy"><enum>Qt::NoFocus</enum></property>
             <property name="toolTip"><string>Tip</string></property>
             <property name="autoDefault"><bool>false</bool></property></widget>)",
         [](const QWidget& top) {
             const auto& button = Child<QPushButton>(top, "w");
             // Width and height differ in both sizes, and the two sizes differ from each other, so
             // swapped numbers or swapped limits would show.
             EXPECT_EQ(button.minimumSize(), QSize(40, 30));
             EXPECT_EQ(button.maximumSize(), QSize(50, 31));
             EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
             EXPECT_EQ(button.toolTip(), QStringLiteral("Tip"));
             EXPECT_FALSE(button.autoDefault());
         }},
        {R"(<widget class="QCheckBox" name="w">
             <property name="checked"><bool>true</bool></property>
             <property name="sizePolicy"><sizepolicy hsizetype="Expanding" vsizetype="Fixed">
               <horstretch>2</horstretch><verstretch>0</verstretch></sizepolicy></property></widget>)",
         [](const QWidget& top) {
             const auto& check = Child<QCheckBox>(top, "w");
             EXPECT_TRUE(check.isChecked());
             EXPECT_EQ(check.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
             EXPECT_EQ(check.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
             EXPECT_EQ(check.sizePolicy().horizontalStretch(), 2);
         }},
        {R"(<widget class="QSlider" name="w">
             <property name="minimum"><number>1</number></property>
             <property name="maximum"><number>220</number></property>
             <property name="pageStep"><number>5</number></property>
             <property name="value"><number>16</number></property>
             <property name="orientation"><enum>Qt::Horizontal</enum></property></widget>)",
         [](const QWidget& top) {
             const auto& slider = Child<QSlider>(top, "w");
             EXPECT_EQ(slider.minimum(), 1);
             // Beyond the 99 a QSlider starts with, so the number can only come from the file.
             EXPECT_EQ(slider.maximum(), 220);
             EXPECT_EQ(slider.pageStep(), 5);
             EXPECT_EQ(slider.value(), 16);
             // A QSlider made with nothing but a parent is vertical, so this value shows that the
             // property was applied.
             EXPECT_EQ(slider.orientation(), Qt::Horizontal);
         }},
        {R"(<widget class="QLineEdit" name="w">
             <property name="maxLength"><number>5</number></property>
             <property name="readOnly"><bool>true</bool></property>
             <property name="alignment"><set>Qt::AlignCenter</set></property></widget>)",
         [](const QWidget& top) {
             const auto& edit = Child<QLineEdit>(top, "w");
             EXPECT_EQ(edit.maxLength(), 5);
             EXPECT_TRUE(edit.isReadOnly());
             EXPECT_EQ(edit.alignment(), Qt::AlignCenter);
         }},
        {R"(<widget class="QProgressBar" name="w">
             <property name="maximum"><number>50</number></property>
             <property name="value"><number>20</number></property>
             <property name="textVisible"><bool>false</bool></property></widget>)",
         [](const QWidget& top) {
             const auto& bar = Child<QProgressBar>(top, "w");
             // The value 20 would fit the usual range of 0 to 100 as well, so the maximum is
             // checked on its own.
             EXPECT_EQ(bar.maximum(), 50);
             EXPECT_EQ(bar.value(), 20);
             EXPECT_FALSE(bar.isTextVisible());
         }},
        // The index is applied once the pages and items exist.
        {R"(<widget class="QStackedWidget" name="w">
             <property name="currentIndex"><number>1</number></property>
             <widget class="QWidget" name="page_1"/><widget class="QWidget" name="page_2"/>
           </widget>
           <widget class="QComboBox" name="c">
             <property name="currentIndex"><number>2</number></property>
             <item><property name="text"><string>A</string></property></item>
             <item><property name="text"><string>B</string></property></item>
             <item><property name="text"><string>C</string></property></item></widget>)",
         [](const QWidget& top) {
             const auto& pages = Child<QStackedWidget>(top, "w");
             ASSERT_EQ(pages.count(), 2);
             // A stack without pages ignores an index, and the first page added becomes the
             // current one. An index applied too early would therefore leave page_1 here instead
             // of page_2, the page at index 1.
             EXPECT_EQ(pages.currentWidget()->objectName(), QStringLiteral("page_2"));
             const auto& combo = Child<QComboBox>(top, "c");
             ASSERT_EQ(combo.count(), 3);
             EXPECT_EQ(combo.itemText(1), QStringLiteral("B"));
             // The same rule for items: the first one inserted into an empty combo box becomes
             // current, so an early index would end as 0 and not as 2, the item C.
             EXPECT_EQ(combo.currentIndex(), 2);
         }},
        {R"(<widget class="QScrollArea" name="w">
             <property name="frameShape"><enum>QFrame::NoFrame</enum></property>
             <property name="horizontalScrollBarPolicy"><enum>Qt::ScrollBarAlwaysOff</enum></property>
             <property name="widgetResizable"><bool>true</bool></property>
             <widget class="QWidget" name="inside"/></widget>)",
         [](const QWidget& top) {
             const auto& area = Child<QScrollArea>(top, "w");
             EXPECT_EQ(area.frameShape(), QFrame::NoFrame);
             EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
             EXPECT_TRUE(area.widgetResizable());
             // Being a child of the scroll area is not enough: widget() returns only what was
             // handed over with setWidget, so this tells whether the nested widget really is the
             // scrolled content.
             ASSERT_NE(area.widget(), nullptr);
             EXPECT_EQ(area.widget()->objectName(), QStringLiteral("inside"));
         }},
        // Our own properties go to the widget's traits.
        {R"(<widget class="QPushButton" name="w">
             <property name="role" stdset="0"><string>hotspot</string></property>
             <property name="side" stdset="0"><string>left</string></property>
             <property name="glyph" stdset="0"><string>add</string></property>
             <property name="langkey" stdset="0"><string>add_text</string></property>
             <property name="accessiblekey" stdset="0"><string>name_text</string></property>
             <property name="accessibledesckey" stdset="0"><string>about_text</string></property>
             <property name="caption" stdset="0"><bool>true</bool></property>
             <property name="hidden" stdset="0"><bool>true</bool></property></widget>
           <widget class="QComboBox" name="c">
             <property name="virtualwnd" stdset="0"><string>MS_1_Page</string></property>
             <property name="langkeys" stdset="0"><stringlist><string>a_text</string>
               <string>b_text</string></stringlist></property></widget>)",
         [](const QWidget& top) {
             // The traits are kept beside the widget and looked up by its address. Some fields are
             // spelled otherwise than in the file: accessiblekey fills accessible_key,
             // accessibledesckey fills accessible_description_key and virtualwnd fills
             // virtual_window.
             const SkinTraits* traits = SkinTraits::Of(&Child<QPushButton>(top, "w"));
             ASSERT_NE(traits, nullptr);
             EXPECT_EQ(traits->role, QStringLiteral("hotspot"));
             EXPECT_EQ(traits->side, QStringLiteral("left"));
             EXPECT_EQ(traits->glyph, QStringLiteral("add"));
             EXPECT_EQ(traits->langkey, QStringLiteral("add_text"));
             EXPECT_EQ(traits->accessible_key, QStringLiteral("name_text"));
             EXPECT_EQ(traits->accessible_description_key, QStringLiteral("about_text"));
             EXPECT_TRUE(traits->caption);
             EXPECT_TRUE(traits->hidden);
             // Hidden as built, so that no layout measures it before the window is shown.
             EXPECT_TRUE(Child<QPushButton>(top, "w").isHidden());
             const SkinTraits* combo = SkinTraits::Of(&Child<QComboBox>(top, "c"));
             ASSERT_NE(combo, nullptr);
             EXPECT_EQ(combo->virtual_window, QStringLiteral("MS_1_Page"));
             // The order counts as well, since QStringList compares item by item.
             EXPECT_EQ(combo->langkeys,
                       QStringList({QStringLiteral("a_text"), QStringLiteral("b_text")}));
             // The top widget has none of these properties, and Of answers null for it rather than
             // giving empty traits; callers have to expect that.
             EXPECT_EQ(SkinTraits::Of(&top), nullptr);
         }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.widget);
        // Made anew for each case and before the load, so that a message is counted for the case
        // that caused it.
        WarningLog warnings;
        const std::unique_ptr<QWidget> top = LoadTop(entry.widget);
        ASSERT_NE(top, nullptr);
        entry.check(*top);
        EXPECT_EQ(warnings.messages(), QStringList());
    }
}

// One tree covers a box layout, a grid nested in it and two spacers. The numbers are all different
// where they could be mixed up: margins 1 to 4, spacings 5, 6 and 7.
TEST_F(SkinLoaderTest, LayoutsPlaceTheirItemsWithTheirMarginsSpacingAndSpans)
{
    const std::unique_ptr<QWidget> top = LoadTop(R"(
      <layout class="QVBoxLayout" name="outer">
        <property name="spacing"><number>7</number></property>
        <property name="leftMargin"><number>1</number></property>
        <property name="topMargin"><number>2</number></property>
        <property name="rightMargin"><number>3</number></property>
        <property name="bottomMargin"><number>4</number></property>
        <item><widget class="QLabel" name="first"/></item>
        <item>
          <layout class="QGridLayout" name="grid">
            <property name="horizontalSpacing"><number>5</number></property>
            <property name="verticalSpacing"><number>6</number></property>
            <item row="0" column="0" colspan="2"><widget class="QLabel" name="wide"/></item>
            <item row="1" column="1"><widget class="QLabel" name="corner"/></item>
          </layout>
        </item>
        <item>
          <spacer name="gap">
            <property name="orientation"><enum>Qt::Vertical</enum></property>
            <property name="sizeType"><enum>QSizePolicy::Fixed</enum></property>
            <property name="sizeHint" stdset="0"><size><width>3</width><height>9</height></size></property>
          </spacer>
        </item>
        <item><spacer name="stretch"/></item>
      </layout>)");
    ASSERT_NE(top, nullptr);
    auto* outer = qobject_cast<QVBoxLayout*>(top->layout());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->objectName(), QStringLiteral("outer"));
    EXPECT_EQ(outer->spacing(), 7);
    // QMargins takes left, top, right, bottom, the order in which the file gives 1, 2, 3, 4.
    EXPECT_EQ(outer->contentsMargins(), QMargins(1, 2, 3, 4));
    // The label, the grid and the two spacers, in the order of the file. Checked first because
    // itemAt returns null past the end, and the lines below use its result directly.
    ASSERT_EQ(outer->count(), 4);
    EXPECT_EQ(outer->itemAt(0)->widget(), &Child<QLabel>(*top, "first"));

    auto* grid = qobject_cast<QGridLayout*>(outer->itemAt(1)->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->horizontalSpacing(), 5);
    EXPECT_EQ(grid->verticalSpacing(), 6);
    // A layout is no widget and cannot be a parent of one, so a label in the nested grid belongs
    // to the widget that carries the outermost layout.
    EXPECT_EQ(Child<QLabel>(*top, "corner").parentWidget(), top.get());
    const struct {
        const char* name;
        // The wide cell gives colspan 2 and no rowspan, so it must span 1 row and 2 columns; the
        // corner cell gives neither, and both spans must come out as 1.
        int row, column, row_span, column_span;
    } cells[] = {{"wide", 0, 0, 1, 2}, {"corner", 1, 1, 1, 1}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.name);
        const int index = grid->indexOf(&Child<QLabel>(*top, cell.name));
        // getItemPosition leaves its arguments alone for an index the grid does not have, such as
        // the -1 that indexOf gives for a widget not in it. Starting from -1 makes that case fail
        // instead of passing by chance.
        int row = -1, column = -1, row_span = -1, column_span = -1;
        grid->getItemPosition(index, &row, &column, &row_span, &column_span);
        EXPECT_EQ(row, cell.row);
        EXPECT_EQ(column, cell.column);
        EXPECT_EQ(row_span, cell.row_span);
        EXPECT_EQ(column_span, cell.column_span);
    }

    // A vertical spacer takes its type along its orientation; one without properties stretches
    // sideways from nothing.
    const QSpacerItem* gap = outer->itemAt(2)->spacerItem();
    // spacerItem returns null for an item of another kind, so this also proves that the third
    // entry became a spacer.
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->sizeHint(), QSize(3, 9));
    EXPECT_EQ(gap->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(gap->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    const QSpacerItem* stretch = outer->itemAt(3)->spacerItem();
    ASSERT_NE(stretch, nullptr);
    EXPECT_EQ(stretch->sizeHint(), QSize(0, 0));
    EXPECT_EQ(stretch->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

// The geometry of the top widget is used only in part: 340 by 168 becomes its size, while the
// position 30, 40 is dropped. A child outside any layout takes all four numbers.
TEST_F(SkinLoaderTest, TopWidgetTakesParentFlagsAndTheSizeOfItsGeometry)
{
    // Declared before the top widget so that it is destroyed after it; as the parent it would
    // otherwise delete the widget that the unique_ptr still owns.
    QWidget owner;
    const std::unique_ptr<QWidget> top = Load(
        QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><ui version="4.0"><class>X</class>
          <widget class="QFrame" name="dialog">
            <property name="geometry"><rect><x>30</x><y>40</y><width>340</width><height>168</height></rect></property>
            <property name="windowTitle"><string>Title</string></property>
            <widget class="QLabel" name="placed">
              <property name="geometry"><rect><x>5</x><y>6</y><width>7</width><height>8</height></rect></property>
            </widget>
          </widget><resources/><connections/></ui>)"),
        &owner, Qt::Tool | Qt::FramelessWindowHint);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->parentWidget(), &owner);
    // Compared as a whole, so a flag added or lost on the way from the arguments to the widget
    // would fail.
    EXPECT_EQ(top->windowFlags(), Qt::Tool | Qt::FramelessWindowHint);
    EXPECT_EQ(top->size(), QSize(340, 168));
    EXPECT_EQ(top->pos(), QPoint(0, 0));
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Title"));
    EXPECT_EQ(Child<QLabel>(*top, "placed").geometry(), QRect(5, 6, 7, 8));
}

// Three ways to resolve a class name that is not Qt's: a factory registered with the manager,
// which gives no warning; a base declared in the file, which stands in with a warning; and
// neither, which gives a plain QWidget with a warning.
TEST_F(SkinLoaderTest, ClassesOfOurOwnComeFromTheResourceManagerOrTheirDeclaredBase)
{
    resources.RegisterWidgetClass(QStringLiteral("OurBar"),
                                  [](QWidget* parent) { return new QProgressBar(parent); });
    WarningLog warnings;
    const std::unique_ptr<QWidget> top = Load(QStringLiteral(R"(<ui version="4.0">
      <widget class="QWidget" name="top">
        <widget class="OurBar" name="ours"><property name="value"><number>5</number></property></widget>
        <widget class="TheirBar" name="declared"><property name="value"><number>6</number></property></widget>
        <widget class="Unheard" name="unknown"/>
      </widget>
      <customwidgets><customwidget><class>TheirBar</class><extends>QProgressBar</extends>
      </customwidget></customwidgets></ui>)"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Child<QProgressBar>(*top, "ours").value(), 5);
    EXPECT_EQ(Child<QProgressBar>(*top, "declared").value(), 6);
    // The lookup would accept any widget, so the class name itself is compared to show that
    // nothing more special was made.
    EXPECT_STREQ(Child<QWidget>(*top, "unknown").metaObject()->className(), "QWidget");
    const QStringList messages = warnings.messages();
    // OurBar is absent from the warnings because its factory was found; the two others come in the
    // order of the file.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("skin.xml, line 4: widget declared has the "
                                                    "class TheirBar, which is not known; its base "
                                                    "QProgressBar stands in")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains(QStringLiteral("line 5: widget unknown has the class "
                                                    "Unheard, which is not known")))
        << messages[1].toStdString();
}

// What the loader does not know is left out with a warning that says where; the rest is built.
TEST_F(SkinLoaderTest, UnknownPropertiesAndValuesAreLeftOutWithAWarningNamingThem)
{
    const struct {
        const char* widget;
        // Only a part of the message has to match. The first case includes the file and line, the
        // others just the words that tell the cases apart.
        const char* warning;
    } cases[] = {
        {R"(<widget class="QLabel" name="w"><property name="flat"><bool>true</bool></property>
            </widget>)",
         "skin.xml, line 1: widget w (QLabel) has the property flat, which is not known"},
        {R"(<widget class="QLabel" name="w"><property name="checked"><bool>true</bool></property>
            </widget>)",
         "widget w (QLabel) takes no such value of the property checked"},
        {R"(<widget class="QLabel" name="w"><property name="text"><number>3</number></property>
            </widget>)",
         "widget w (QLabel) takes no such value of the property text"},
        {R"(<widget class="QLabel" name="w"><property name="alignment"><set>Qt::AlignMiddle</set>
            </property></widget>)",
         "widget w (QLabel) takes no such value of the property alignment"},
        {R"(<widget class="QLabel" name="w"><property name="role"><bool>true</bool></property>
            </widget>)",
         "widget w (QLabel) takes no such value of the property role"},
        {R"(<widget class="QLabel" name="w"><zorder>x</zorder></widget>)",
         "<zorder> in widget w is not known"},
        {R"(<layout class="QFormLayout" name="form"/><widget class="QLabel" name="w"/>)",
         "widget top has a layout of a class that is not known"},
        {R"(<layout class="QVBoxLayout" name="l"><property name="margin"><number>3</number>
            </property><item><widget class="QLabel" name="w"/></item></layout>)",
         "layout l takes no property margin"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.widget);
        WarningLog warnings;
        const std::unique_ptr<QWidget> top = LoadTop(entry.widget);
        ASSERT_NE(top, nullptr);
        // The label exists in every case, so this shows that only the part complained about is
        // left out. With the unknown layout class the label stands beside the layout, not in it,
        // and must survive as a child of the top widget.
        EXPECT_NE(top->findChild<QLabel*>(QStringLiteral("w")), nullptr);
        ExpectOneWarning(warnings, entry.warning);
    }
}

// Unlike an unknown property, text that cannot be read properly discards the whole file: the
// result is null with a single warning. The cases go from a wrongly closed tag through a wrong
// root and an absent widget to values that are incomplete, empty, of an unknown kind or not
// numbers.
TEST_F(SkinLoaderTest, MalformedFileGivesNothingAndAWarningThatSaysWhere)
{
    const struct {
        const char* text;
        const char* warning;
    } cases[] = {
        {"<ui><widget class=\"QWidget\" name=\"top\"><widget class=\"QLabel\" name=\"w\">"
         "</ui>",
         "skin file skin.xml not built: line 1, column"},
        {"<form/>", "the file is no UI file"},
        {"<ui version=\"4.0\"><class>X</class></ui>", "the file has no widget"},
        {"<ui><widget class=\"QWidget\" name=\"top\"><property name=\"maximumSize\"><size>"
         "<width>4</width></size></property></widget></ui>",
         "a part of the value is missing"},
        {"<ui><widget class=\"QWidget\" name=\"top\"><property name=\"spacing\"><number>x"
         "</number></property></widget></ui>",
         "not a whole number"},
        {"<ui><widget class=\"QWidget\" name=\"top\"><property name=\"text\"/></widget></ui>",
         "the property text has no value"},
        {"<ui><widget class=\"QWidget\" name=\"top\"><property name=\"text\"><color/>"
         "</property></widget></ui>",
         "unknown kind of value <color>"},
        {"<ui><widget class=\"QWidget\" name=\"top\"><layout class=\"QGridLayout\" name=\"g\">"
         "<item row=\"one\"><widget class=\"QLabel\" name=\"w\"/></item></layout></widget></ui>",
         "row is not a whole number"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        WarningLog warnings;
        EXPECT_EQ(Load(QString::fromUtf8(entry.text)), nullptr);
        ExpectOneWarning(warnings, entry.warning);
    }
    {
        // The builder walks the tree by recursion: a file nested without end must not end it.
        WarningLog warnings;
        // The 300 nested elements inside ui make 301 levels, well past the limit of 256. The text
        // is properly closed, so the depth alone must be the reason for the refusal.
        EXPECT_EQ(Load(QStringLiteral("<ui>") + QStringLiteral("<w>").repeated(300) +
                       QStringLiteral("</w>").repeated(300) + QStringLiteral("</ui>")),
                  nullptr);
        ExpectOneWarning(warnings, "elements nested deeper than 256");
    }
    WarningLog warnings;
    // Called directly because Load would first write a file. The list is then compared whole,
    // which fixes the exact wording and that nothing else is reported.
    EXPECT_EQ(LoadSkinFile(resources, u"missing.xml", nullptr), nullptr);
    EXPECT_EQ(warnings.messages(), QStringList({QStringLiteral("skin file missing.xml cannot be "
                                                               "read")}));
}

// A skin kept in the cache builds the same widgets as from its XML; a changed skin is read
// from its XML again, and kept tokens that are damaged are passed over.
TEST_F(SkinLoaderTest, CachedSkinBuildsAsItsXmlAndFollowsItsChanges)
{
    // The test only names this folder. The first Load has to create it, or no entry would be found
    // in it below.
    const QString cache = QString::fromStdString((folder.path() / "cache").string());
    resources.SetSkinCacheFolder(cache);
    // The skins differ only in the label's text. The role and the spacer are there so that the
    // cached form has to carry more than plain properties.
    const auto skin = [](const char* text) {
        return QStringLiteral("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"top\">"
                              "<layout class=\"QHBoxLayout\" name=\"l\"><item>"
                              "<widget class=\"QLabel\" name=\"w\"><property name=\"text\">"
                              "<string>%1</string></property><property name=\"role\" "
                              "stdset=\"0\"><string>card</string></property></widget></item>"
                              "<item><spacer name=\"s\"/></item></layout></widget></ui>")
            .arg(QString::fromUtf8(text));
    };
    const auto text_of = [](const std::unique_ptr<QWidget>& top) {
        // An empty text for a null widget turns a failed load into a failed comparison instead of
        // a crash. The QString is returned by value, so it outlives the temporary widget it came
        // from.
        return top ? Child<QLabel>(*top, "w").text() : QString();
    };
    // The blanks around the word must survive both the XML and, further down, the cache. This
    // first load finds no entry and leaves the one read next.
    EXPECT_EQ(text_of(Load(skin(" one "))), QStringLiteral(" one "));
    const QStringList kept = QDir(cache).entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString kept_path = cache + u'/' + kept[0];
    QFile file(kept_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray tokens_of_one = file.readAll();
    file.close();

    // The same text again, now with an entry in place. The role and the layout's two items, label
    // and spacer, must come out as they would from the XML.
    const std::unique_ptr<QWidget> cached = Load(skin(" one "));
    EXPECT_EQ(text_of(cached), QStringLiteral(" one "));
    EXPECT_EQ(SkinRole(&Child<QLabel>(*cached, "w")), QStringLiteral("card"));
    EXPECT_EQ(cached->layout()->count(), 2);
    EXPECT_EQ(text_of(Load(skin("two"))), QStringLiteral("two"));
    // The kept tokens are what builds the window: those of "two" under the name of " one ".
    const QStringList replaced = QDir(cache).entryList(QDir::Files);
    ASSERT_EQ(replaced.size(), 1);
    // The entry's name changes with the skin's text, and keeping the new one removed the old, so
    // the folder still holds a single file.
    ASSERT_NE(replaced[0], kept[0]);
    // QFile::copy refuses to overwrite, so this also depends on the entry of " one " being gone.
    ASSERT_TRUE(QFile::copy(cache + u'/' + replaced[0], kept_path));
    EXPECT_EQ(text_of(Load(skin(" one "))), QStringLiteral("two"));

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // These are the tokens of "two" under the name that belongs to " one ". A damaged copy that
    // was accepted after all would show up as the wrong word, while one that is passed over gives
    // " one " from the XML.
    const QByteArray good = file.readAll();
    file.close();
    QByteArray flipped = good;
    flipped[0] = static_cast<char>(flipped[0] ^ 0x40);
    // A text changed on disk, its form still whole, would build a window unlike its skin.
    QByteArray changed = good;
    // The text lies in the entry as UTF-16 with the low byte first, so the three letters are found
    // as t, 0, w, 0, o. The length 5 is given because a C string would end at the first zero.
    const qsizetype text_at = changed.indexOf(QByteArrayView("t\0w\0o", 5));
    ASSERT_GE(text_at, 0);
    // Only one letter changes, so lengths and structure stay right and the label would read "Two".
    // Checking the form alone could not catch this.
    changed[text_at] = 'T';
    for (const QByteArray& damaged :
         {good.left(good.size() - 1), good.left(17), QByteArray(), flipped, changed, good + "x"}) {
        SCOPED_TRACE(damaged.size());
        // The load in each pass writes a whole entry back, so the file has to be truncated, or a
        // shorter damaged copy would keep the old end behind it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        // Covers an entry cut by one byte, cut to 17 bytes, empty, with a changed first byte, with
        // a changed letter and with one byte too many.
        EXPECT_EQ(text_of(Load(skin(" one "))), QStringLiteral(" one "));
    }
    // A passed-over file is kept anew.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Equal to the very first entry byte for byte, so the same skin gives the same tokens each
    // time they are written.
    EXPECT_EQ(file.readAll(), tokens_of_one);
}

// Keeping a skin's tokens removes the entries of that skin's earlier versions, and nothing else:
// not other skins' entries, not files named otherwise, not links nor what they point to.
TEST(SkinCacheTest, KeepingASkinRemovesOnlyItsEarlierVersions)
{
    namespace fs = std::filesystem;
    enum class Kind { kFile, kLink, kFolder };
    const struct {
        const char* name;
        Kind kind;
        bool removed;
    } cases[] = {
        {"MS%2Fx.xml-00000000000000aa-12.tokens", Kind::kFile, true},
        {".hidden", Kind::kFile, false},
        {"MS%2Fx.xml-00000000000000bb-7.tokens", Kind::kLink, false},
        {"MS%2Fx.xml-00000000000000cc-7.tokens", Kind::kFolder, false},
        {"MS%2Fx.xml-00000000000000dd-7.tokens.tmp", Kind::kFile, false},
        {"MS%2Fx.xml-more-00000000000000ee-7.tokens", Kind::kFile, false},
        {"MS%2Fy.xml-00000000000000ff-7.tokens", Kind::kFile, false},
        {"MS_x.xml-0000000000000011-7.tokens", Kind::kFile, false},
        {"0000000000000022-7.tokens", Kind::kFile, false},
    };
    velmorant::testing::TempFolder folder;
    const fs::path cache = folder.path() / "skins";
    // Lies outside the cache and serves as the link's target, to show that the removal does not
    // reach through a link.
    const fs::path outside = folder.path() / "outside.tokens";
    fs::create_directories(cache);
    const auto touch = [](const fs::path& path) {
        QFile file(QString::fromStdString(path.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(outside);
    for (const auto& entry : cases) {
        const fs::path path = cache / entry.name;
        if (entry.kind == Kind::kLink)
            fs::create_symlink(outside, path);
        else if (entry.kind == Kind::kFolder)
            fs::create_directory(path);
        else
            touch(path);
    }
    const QString cache_folder = QString::fromStdString(cache.string());
    // The skin has no entry for this text yet, so the call keeps one, and that sets off the
    // removal.
    EXPECT_FALSE(CachedSkinTokens(QStringLiteral("MS/x.xml"), "<ui/>", cache_folder).HasError());
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // symlink_status looks at the link itself. Plain exists on the path would follow it, and a
        // link whose target was deleted would count as gone.
        EXPECT_EQ(fs::exists(fs::symlink_status(cache / entry.name)), !entry.removed);
    }
    EXPECT_TRUE(fs::exists(outside));
    // The new entry must be there beside the survivors. Its name ends in 5, as the text <ui/> has
    // five bytes, and none of the files made above ends that way.
    EXPECT_EQ(QDir(cache_folder).entryList({QStringLiteral("MS%2Fx.xml-*-5.tokens")}).size(), 1);
}

} // namespace
} // namespace velmorant::ui::testing
