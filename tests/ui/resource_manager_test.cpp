#include "tests/support/qt_test_environment.h"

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

} // namespace
} // namespace velmorant::ui::testing
