/*
 * Checks how the resource manager finds skin files, picks a language and shares decoded images.
 * File names are resolved against the skin folder and refused when they lead out of it. Texts come
 * from the chosen language, with English filling its gaps.
 */
#include "tests/support/qt_test_environment.h"
#include "tests/support/temp_folder.h"

#include <QIcon>
#include <QImage>

#include <filesystem>

namespace velmorant::ui::testing {
namespace {

class ResourceManagerTest : public SkinTest {};

// Backslashes become slashes, and a step up is resolved as long as the result stays inside, so
// skins/../lan.xml is lan.xml. Names that climb out of the folder or start at the root give an
// empty path, as does an empty name.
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

// The test skin has French in a file of its own and German inside lan.xml, lacking keys both.
TEST_F(ResourceManagerTest, PreferredLanguageComesFromItsOwnFileWithEnglishForMissingKeys)
{
    // The list is tried in order and the first language the skin has wins: es is missing, so fr is
    // taken although de would be there too. When nothing fits, English is used.
    const struct {
        std::vector<std::string> preferred;
        const char16_t* language;
        const char16_t* prate;
    } cases[] = {
        {{"es", "fr", "de"}, u"fr", u"125 Hz (fr)"},
        {{"es"}, u"en", u"125 Hz"},
        {{}, u"en", u"125 Hz"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(resources.LoadPreferredLanguage(u"lan.xml", c.preferred));
        EXPECT_EQ(resources.CurrentLanguage(), QString::fromUtf16(c.language));
        EXPECT_EQ(resources.GetText(u"prate_1_text"), QString::fromUtf16(c.prate));
        // The same English text is expected in all three cases, so for French it has to come from
        // the fallback.
        EXPECT_EQ(resources.GetText(u"no_device_text"), QStringLiteral("No mouse is connected."));
    }
    ASSERT_TRUE(resources.LoadLanguage(u"lan.xml", u"de"));
    EXPECT_EQ(resources.GetText(u"warning_title_text"), QStringLiteral("Warnung"));
    EXPECT_EQ(resources.GetText(u"exit_text"), QStringLiteral("Exit"));
}

TEST_F(ResourceManagerTest, AnImageIsDecodedOnceForEveryIconThatShowsIt)
{
    velmorant::testing::TempFolder folder;
    // A manager of its own, so that pointing it at the temporary folder leaves the fixture's one
    // alone.
    ResourceManager own;
    own.SetResourcePath(QString::fromStdString(folder.path().string()));
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString((folder.path() / "icon.png").string())));

    const QIcon window_icon = own.Icon(u"icon.png");
    ASSERT_FALSE(window_icon.isNull());
    // With the file gone, the second icon can only come from the image already decoded. Equal
    // cache keys show that both icons share it.
    std::filesystem::remove(folder.path() / "icon.png");
    const QIcon tray_icon = own.Icon(u"icon.png");
    EXPECT_EQ(tray_icon.cacheKey(), window_icon.cacheKey());

    WarningLog log;
    EXPECT_TRUE(own.Icon(u"missing.png").isNull());
    EXPECT_EQ(log.messages().size(), 1);
}

} // namespace
} // namespace velmorant::ui::testing
