/*
 * Checks the DPI indicator, a small window that shows one text near a corner of the work area. The
 * rectangle calculation is tested alone first, then a window built from the program's skin, then
 * one built from a skin that lacks the label. The window gets its text and work area through
 * members set before Create.
 */
#include "dialogs/dpi_msg.h"

#include "tests/support/skin_resources.h"
#include "tests/support/temp_folder.h"
#include "ui/control.h"

#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

namespace velmorant {
namespace {

TEST(DpiIndicatorRect, SitsInTheLowerRightCornerOfTheWorkArea)
{
    struct Case {
        QRect work_area;
        QRect expected;
    };
    // The margin is 10 pixels on both sides: 1920 - 200 - 10 = 1710 and 1040 - 50 - 10 = 980.
    const Case cases[] = {
        {{0, 0, 1920, 1040}, {1710, 980, 200, 50}},
        {{0, 0, 800, 600}, {590, 540, 200, 50}},
        // A panel on the left or at the top moves the area, and the indicator with it.
        {{64, 0, 1856, 1080}, {1710, 1020, 200, 50}},
        {{0, 32, 1920, 1048}, {1710, 1020, 200, 50}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.work_area.width());
        EXPECT_EQ(DpiIndicatorRect(test.work_area), test.expected);
    }
}

class DpiMsgTest : public testing::ProgramSkinTest {};

TEST_F(DpiMsgTest, ShowsItsTextWhereTheWorkAreaSaysAndDeletesItselfWhenClosed)
{
    // auto_delete needs an object made with new; the QPointer turns null when that object is
    // destroyed.
    QPointer<CDPIMsg> indicator = new CDPIMsg;
    indicator->auto_delete = true;
    indicator->text = QStringLiteral("DPI :1600");
    indicator->work_area = [] { return QRect(0, 0, 1280, 800); };
    indicator->Create(resources, nullptr, QString(), ui::kWindowFrameless | ui::kWindowTool);
    indicator->ShowWindow(true, false);

    ASSERT_NE(indicator->label, nullptr);
    EXPECT_EQ(indicator->label->Text(), QStringLiteral("DPI :1600"));
    EXPECT_EQ(indicator->WindowRect(), QRect(1070, 740, 200, 50));

    indicator->Close(0);
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(indicator.isNull());
}

TEST_F(DpiMsgTest, WithoutItsLabelKeepsItsCreationPlace)
{
    velmorant::testing::TempFolder skin;
    QFile file(QString::fromStdString((skin.path() / "DPImsg.xml").string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>DPIWnd</class><widget class="QFrame" name="dpi_wnd">
<property name="geometry"><rect><x>0</x><y>0</y><width>120</width><height>40</height></rect></property>
</widget></ui>)");
    file.close();
    resources.SetResourcePath(QString::fromStdString(skin.path().string()));

    // Lives on the stack, so auto_delete is not set.
    CDPIMsg indicator;
    indicator.text = QStringLiteral("DPI :800");
    indicator.work_area = [] { return QRect(0, 0, 1280, 800); };
    indicator.Create(resources, nullptr, QString(), ui::kWindowFrameless | ui::kWindowTool);
    EXPECT_EQ(indicator.label, nullptr);
    // With its label the window would stand at 1280 - 210 = 1070 and 800 - 60 = 740.
    EXPECT_NE(indicator.WindowRect().topLeft(), QPoint(1070, 740));
}

} // namespace
} // namespace velmorant
