#include "tests/ui/qt_test_environment.h"

namespace velmorant::ui::testing {
namespace {

class ResourceManagerTest : public SkinTest {};

TEST_F(ResourceManagerTest, SkinFileNamesStayInsideTheSkinFolder)
{
    const QString folder = resources.ResourcePath();
    const struct {
        const char16_t* name;
        QString path;
    } cases[] = {
        {u"main.xml", folder + QStringLiteral("/main.xml")},
        {u"MS/MS_1/ms_1_menu.xml", folder + QStringLiteral("/MS/MS_1/ms_1_menu.xml")},
        {u"skins\\mark.svg", folder + QStringLiteral("/skins/mark.svg")},
        {u"skins/../lan.xml", folder + QStringLiteral("/lan.xml")},
        {u"../main.xml", QString()},
        {u"skins/../../main.xml", QString()},
        {u"/skins/mark.svg", QString()},
        {u"", QString()},
    };
    WarningLog log;
    for (const auto& entry : cases)
        EXPECT_EQ(resources.FilePath(QStringView(entry.name)), entry.path)
            << QString::fromUtf16(entry.name).toStdString();
}

TEST_F(ResourceManagerTest, StyleSheetUrlsResolveAgainstTheSheetsFolder)
{
    WarningLog log;
    const QString sheet = resources.ReadStyleSheet(u"skins/style.qss");
    const QString skins = resources.ResourcePath() + QStringLiteral("/skins");
    EXPECT_EQ(sheet, QStringLiteral("QLabel#logo { image: url(\"%1/mark.svg\"); }\n"
                                    "QPushButton { qproperty-icon: url(\"%1/mark.svg\"); "
                                    "border-image: url(:/qt-project.org/x.png); }\n"
                                    "QFrame { background-image: url(); }\n")
                         .arg(skins));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages()[0].contains(QStringLiteral("../../outside.png")));
    EXPECT_EQ(resources.ReadStyleSheet(u"skins/none.qss"), QString());
}

} // namespace
} // namespace velmorant::ui::testing
