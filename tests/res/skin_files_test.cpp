/*
 * Checks the skin's files without building a window: well-formed XML, the controls the program
 * binds to, unique names, option groups, language keys, menus, images and the runtime copy. The
 * skin folder comes from an environment variable that the fixture verifies before each test. Files
 * are then listed by ShippedFiles, read by ReadSkinFile, parsed into widget or menu lists and
 * compared with the lists of names the program uses, such as BindingControls() and
 * ProgramImages(). Renaming something in the skin therefore means changing the matching list as
 * well.
 */
#include "lang/language_file.h"
#include "tests/res/skin_file.h"
#include "tests/res/skin_names.h"
#include "ui/skin_style.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace velmorant::test {
namespace {

// An unset variable gives an empty string and not a relative path, so callers can detect it with
// isEmpty().
QString FolderFromEnvironment(const char* variable, const char* below)
{
    const char* folder = std::getenv(variable);
    return folder == nullptr
               ? QString()
               : QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(below));
}

QString SkinFolder()
{
    return FolderFromEnvironment("VELMORANT_SOURCE_DIR", "res");
}

// A file that cannot be opened reads as empty content. The parsers report that as a wrong root
// element, so a test that checks their error notices it.
QByteArray ReadSkinFile(const QString& relative_name)
{
    QFile file(QDir(SkinFolder()).filePath(relative_name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The length is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QString& text)
{
    return text.toStdString();
}

// A last index of 0 marks a single name, taken as it is. Otherwise %d is replaced by each number
// from first to last, both included: "item%d" with 1 and 3 gives item1, item2 and item3.
QStringList Expand(const BindingControl& control)
{
    if (control.last == 0)
        return {Q(control.name)};
    QStringList names;
    for (int index = control.first; index <= control.last; ++index)
        names.append(Q(control.name).replace(QStringLiteral("%d"), QString::number(index)));
    return names;
}

// Skin files relative to the skin folder whose name ends in one of `suffixes`; the build file and
// the notes are not shipped.
QStringList ShippedFiles(const QStringList& suffixes)
{
    QStringList files;
    const QDir folder(SkinFolder());
    QDirIterator it(SkinFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = folder.relativeFilePath(it.next());
        // The comparison uses the path relative to the skin folder, so only the two files at its
        // top are left out, not files of the same name in a subfolder.
        if (relative == u"CMakeLists.txt" || relative == u"README.md")
            continue;
        for (const QString& suffix : suffixes) {
            if (relative.endsWith(suffix)) {
                files.append(relative);
                // A name that fits several suffixes is listed once.
                break;
            }
        }
    }
    // The directory iterator promises no order; sorting keeps the order of failure messages
    // stable.
    files.sort();
    return files;
}

// The window layouts among the skin's XML files (menus and the language file are not).
std::map<QString, SkinFile> LayoutFiles()
{
    std::map<QString, SkinFile> layouts;
    for (const QString& name : ShippedFiles({QStringLiteral(".xml")})) {
        const QByteArray content = ReadSkinFile(name);
        // Menus and language files also end in .xml, so the content decides. The blank in the
        // search text means that the ui element must carry an attribute.
        if (content.contains("<ui "))
            layouts.emplace(name, ParseSkinFile(content));
    }
    return layouts;
}

// Returns the first widget of that name, or null. The pointer leads into the file's vector, so the
// file has to outlive it.
const SkinWidget* FindWidget(const SkinFile& file, const QString& name)
{
    for (const SkinWidget& widget : file.widgets) {
        if (widget.name == name)
            return &widget;
    }
    return nullptr;
}

// Climbs from the widget over the parent indices to the root and returns the first "virtualwnd"
// value it meets, so the widget's own value comes before that of a container, and an inner
// container before an outer one. An empty result means that none was found on the way or that the
// nearest one has no text.
QString VirtualWindowOf(const SkinFile& file, const SkinWidget& widget)
{
    for (const SkinWidget* at = &widget; at != nullptr;
         at = at->parent < 0 ? nullptr : &file.widgets[static_cast<std::size_t>(at->parent)]) {
        const auto property = at->dynamic_properties.find(QStringLiteral("virtualwnd"));
        if (property != at->dynamic_properties.end())
            return property->second.value(0);
    }
    return {};
}

class SkinFilesTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can take the folder as
    // present.
    void SetUp() override
    {
        ASSERT_FALSE(SkinFolder().isEmpty()) << "VELMORANT_SOURCE_DIR is not set";
        ASSERT_TRUE(QFileInfo(SkinFolder()).isDir()) << S(SkinFolder());
    }
};

TEST_F(SkinFilesTest, EveryXmlAndSvgFileIsWellFormed)
{
    const QStringList files = ShippedFiles({QStringLiteral(".xml"), QStringLiteral(".svg")});
    // With an empty list the loop below would pass without checking a single file.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QXmlStreamReader xml(ReadSkinFile(name));
        // atEnd() also becomes true after an error, so the loop ends for a broken file too, and
        // the error stays available for the check.
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError())
            << S(name) << " line " << xml.lineNumber() << ": " << S(xml.errorString());
    }
}

TEST_F(SkinFilesTest, EveryBindingControlIsPresentOnceWithItsClass)
{
    const std::map<QString, SkinFile> layouts = LayoutFiles();
    for (const SkinBindings& skin : BindingControls()) {
        const auto layout = layouts.find(Q(skin.file));
        // Fatal, because the iterator is dereferenced right after it.
        ASSERT_NE(layout, layouts.end()) << "no layout " << skin.file;
        ASSERT_TRUE(layout->second.error.isEmpty()) << skin.file << ": " << S(layout->second.error);
        for (const BindingControl& control : skin.controls) {
            for (const QString& name : Expand(control)) {
                // Counting over all widgets finds duplicates, which FindWidget would hide by
                // stopping at the first match.
                int count = 0;
                for (const SkinWidget& widget : layout->second.widgets) {
                    if (widget.name != name)
                        continue;
                    ++count;
                    EXPECT_EQ(S(widget.class_name), control.class_name)
                        << skin.file << ": " << S(name);
                }
                EXPECT_EQ(count, 1) << skin.file << ": " << S(name);
            }
        }
    }
}

// The program waits for "click" from its buttons; a checkable button reports a check or a
// selection instead.
TEST_F(SkinFilesTest, BindingButtonsAreNotCheckable)
{
    const std::map<QString, SkinFile> layouts = LayoutFiles();
    for (const SkinBindings& skin : BindingControls()) {
        // at() throws if the layout is absent; the test above reports that case with a proper
        // message.
        const SkinFile& layout = layouts.at(Q(skin.file));
        for (const BindingControl& control : skin.controls) {
            if (control.class_name != "QPushButton")
                continue;
            for (const QString& name : Expand(control)) {
                const SkinWidget* widget = FindWidget(layout, name);
                ASSERT_NE(widget, nullptr) << skin.file << ": " << S(name);
                // A layout that does not mention the property passes, since a push button is not
                // checkable by default.
                const auto checkable = widget->properties.find(QStringLiteral("checkable"));
                EXPECT_TRUE(checkable == widget->properties.end() || checkable->second != u"true")
                    << skin.file << ": " << S(name);
            }
        }
    }
}

// Widgets are found by name and layouts share the name space, so a name used twice finds
// whichever comes first.
TEST_F(SkinFilesTest, NamesAreUniqueWithinEachLayout)
{
    for (const auto& [file_name, layout] : LayoutFiles()) {
        ASSERT_TRUE(layout.error.isEmpty()) << S(file_name) << ": " << S(layout.error);
        // Widgets and layouts are counted in one map, so a layout that shares its name with a
        // widget is reported as well.
        std::map<QString, int> uses;
        for (const SkinWidget& widget : layout.widgets)
            ++uses[widget.name];
        for (const QString& name : layout.layout_names)
            ++uses[name];
        for (const auto& [name, count] : uses) {
            // Unnamed entries are counted under the empty name, and even a single one fails here.
            EXPECT_FALSE(name.isEmpty()) << S(file_name) << ": a widget or layout without a name";
            EXPECT_EQ(count, 1) << S(file_name) << ": " << S(name);
        }
    }
}

// The page gets only the notifications of controls inside a "MS_1_Page" container; the main
// window acts on its own buttons only when they are outside it.
TEST_F(SkinFilesTest, PageControlsReportToThePageAndWindowControlsDoNot)
{
    const SkinFile main = ParseSkinFile(ReadSkinFile(QStringLiteral("main.xml")));
    ASSERT_TRUE(main.error.isEmpty()) << S(main.error);
    for (const BindingControl& control : PageControls()) {
        for (const QString& name : Expand(control)) {
            const SkinWidget* widget = FindWidget(main, name);
            ASSERT_NE(widget, nullptr) << S(name);
            // The nearest container with the property decides, so a control nested in another
            // virtual window inside the page would fail.
            EXPECT_EQ(S(VirtualWindowOf(main, *widget)), "MS_1_Page") << S(name);
        }
    }
    for (const BindingControl& control : MainWindowControls()) {
        // These names are looked up as they stand, without expanding a number range.
        const SkinWidget* widget = FindWidget(main, Q(control.name));
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_TRUE(VirtualWindowOf(main, *widget).isEmpty()) << control.name;
    }
}

// Qt makes options exclusive among the options of one parent widget.
TEST_F(SkinFilesTest, EachOptionGroupIsAloneInItsParent)
{
    for (const OptionGroup& group : OptionGroups()) {
        const SkinFile layout = ParseSkinFile(ReadSkinFile(Q(group.file)));
        // Builds a temporary control entry so that Expand produces the names 1 to count from the
        // group's pattern.
        const QStringList names = Expand({group.pattern, "QRadioButton", 1, group.count});
        const SkinWidget* first = FindWidget(layout, names.front());
        ASSERT_NE(first, nullptr) << group.file << ": " << S(names.front());
        // Gathered by parent and not by name: a foreign option beside the group shows up as an
        // extra entry, and a group member placed elsewhere as a missing one.
        std::set<QString> options_of_parent;
        for (const SkinWidget& widget : layout.widgets) {
            if (widget.parent == first->parent && widget.class_name == u"QRadioButton")
                options_of_parent.insert(widget.name);
        }
        EXPECT_EQ(options_of_parent, std::set<QString>(names.begin(), names.end()))
            << group.pattern;
    }
}

TEST_F(SkinFilesTest, EveryLanguageKeyHasAnEnglishText)
{
    const LanguageFile language = ReadLanguageFile(
        QDir(SkinFolder()).filePath(QStringLiteral("lan.xml")).toStdString(), "en");
    ASSERT_TRUE(language.error.empty()) << language.error;

    // Keys come from three places, each checked against the English texts: the program itself, the
    // widgets' dynamic properties and the captions of the two menus.
    for (std::string_view key : ProgramLanguageKeys())
        EXPECT_TRUE(language.texts.contains(key)) << "program key " << key;

    for (const auto& [file_name, layout] : LayoutFiles()) {
        for (const SkinWidget& widget : layout.widgets) {
            // Both properties are stored as string lists, a single key as one entry, so one loop
            // serves for both.
            for (const char* property : {"langkey", "langkeys"}) {
                const auto keys = widget.dynamic_properties.find(QString::fromLatin1(property));
                if (keys == widget.dynamic_properties.end())
                    continue;
                for (const QString& key : keys->second)
                    EXPECT_TRUE(language.texts.contains(S(key)))
                        << S(file_name) << ": " << S(widget.name) << " uses " << S(key);
            }
        }
    }
    for (const char* menu : {"traymenu.xml", "MS/MS_1/ms_1_menu.xml"}) {
        const MenuEntries entries = ParseMenuEntries(ReadSkinFile(QString::fromLatin1(menu)));
        ASSERT_TRUE(entries.error.isEmpty()) << menu << ": " << S(entries.error);
        // An item without a text attribute supplies an empty key, which is looked up like the
        // others.
        for (const QString& key : entries.text_keys)
            EXPECT_TRUE(language.texts.contains(S(key))) << menu << " uses " << S(key);
    }
}

// A key missing from a language falls back to English unnoticed, and a key English lacks is a
// text nobody shows; an argument lost in translation drops the file name from a message.
TEST_F(SkinFilesTest, EveryLanguageHasExactlyTheEnglishKeysAndArguments)
{
    const auto read = [](const QString& file_name, const QString& id) {
        return ReadLanguageFile(QDir(SkinFolder()).filePath(file_name).toStdString(), S(id));
    };
    const LanguageFile english = read(QStringLiteral("lan.xml"), QStringLiteral("en"));
    ASSERT_TRUE(english.error.empty()) << english.error;
    // Collects the placeholders of a text, a percent sign followed by a digit or d. They are
    // sorted because a translation may change their order: "%2 in %1" matches "%1: %2". Repeats
    // are kept, so using %1 twice where English has it once is a difference.
    const auto arguments = [](const std::u16string& text) {
        static const QRegularExpression argument(QStringLiteral("%[0-9d]"));
        QStringList found;
        for (auto match = argument.globalMatch(QString::fromStdU16String(text)); match.hasNext();)
            found.append(match.next().captured());
        found.sort();
        return found;
    };

    // The underscore in the pattern keeps the English lan.xml out of the list.
    const QStringList files = QDir(SkinFolder()).entryList({QStringLiteral("lan_*.xml")});
    EXPECT_GE(files.size(), 2) << "German and French at least";
    for (const QString& file_name : files) {
        // Dropping the four characters of "lan_" leaves the language id: lan_de.xml gives de.
        const QString id = QFileInfo(file_name).completeBaseName().mid(4);
        const LanguageFile language = read(file_name, id);
        ASSERT_TRUE(language.error.empty()) << S(file_name) << ": " << language.error;
        // Goes through the English keys to find missing ones and compare placeholders; the loop
        // after it goes the other way to find keys that English lacks.
        for (const auto& [key, text] : english.texts) {
            const auto found = language.texts.find(key);
            if (found == language.texts.end())
                ADD_FAILURE() << S(file_name) << " lacks " << key;
            else
                EXPECT_EQ(arguments(found->second), arguments(text)) << S(file_name) << ": " << key;
        }
        for (const auto& [key, text] : language.texts)
            EXPECT_TRUE(english.texts.contains(key))
                << S(file_name) << " has " << key << ", which English lacks";
    }
}

// A name that starts with "ms_1" but is no known item silently assigns a left click.
TEST_F(SkinFilesTest, ButtonMenuOffersEveryFunctionUnderItsOwnName)
{
    const MenuEntries entries =
        ParseMenuEntries(ReadSkinFile(QStringLiteral("MS/MS_1/ms_1_menu.xml")));
    ASSERT_TRUE(entries.error.isEmpty()) << S(entries.error);
    // Filled while checking that each expected item occurs exactly once, then used in the other
    // direction to find menu names the program does not know.
    std::set<QString> known;
    for (std::string_view item : ButtonMenuItems()) {
        known.insert(Q(item));
        EXPECT_EQ(entries.names.count(Q(item)), 1) << item;
    }
    for (const QString& name : entries.names)
        EXPECT_TRUE(known.contains(name)) << "unknown item " << S(name);
}

// Only these two names are required, each exactly once; further items in the menu would not fail
// the test.
TEST_F(SkinFilesTest, TrayMenuOffersConfigurationAndExit)
{
    const MenuEntries entries = ParseMenuEntries(ReadSkinFile(QStringLiteral("traymenu.xml")));
    ASSERT_TRUE(entries.error.isEmpty()) << S(entries.error);
    EXPECT_EQ(entries.names.count(QStringLiteral("configuration")), 1);
    EXPECT_EQ(entries.names.count(QStringLiteral("exit")), 1);
}

// Layouts and the program name images relative to the skin folder; the skin's style, relative
// to the folder of its images.
TEST_F(SkinFilesTest, EveryReferencedImageExists)
{
    const QDir folder(SkinFolder());
    for (const auto& [file_name, layout] : LayoutFiles()) {
        // Testing for a file and not for mere existence also rejects a name that leads to a
        // folder.
        for (const QString& image : layout.images)
            EXPECT_TRUE(QFileInfo(folder.filePath(image)).isFile())
                << S(file_name) << " uses " << S(image);
    }
    for (std::string_view image : ProgramImages())
        EXPECT_TRUE(QFileInfo(folder.filePath(Q(image))).isFile()) << image;

    const QStringList art = ui::SkinStyle::ArtFiles();
    // An empty list would let the loop below pass without looking at any image.
    ASSERT_FALSE(art.isEmpty());
    const QDir art_folder(folder.filePath(QStringLiteral("skins")));
    for (const QString& image : art)
        EXPECT_TRUE(QFileInfo(art_folder.filePath(image)).isFile())
            << "the skin style uses " << S(image);
}

// Works in one direction: each shipped file needs a copy with the same bytes, while additional
// files in the runtime folder are not noticed. Without the variable for that folder the test is
// skipped, not failed.
TEST_F(SkinFilesTest, RuntimeFolderHoldsACopyOfEveryFile)
{
    const QString runtime = FolderFromEnvironment("VELMORANT_BIN_DIR", "res");
    if (runtime.isEmpty())
        GTEST_SKIP() << "VELMORANT_BIN_DIR is not set";
    // Every name ends with an empty suffix, so this lists all shipped files whatever their type.
    for (const QString& name : ShippedFiles({QString()})) {
        QFile copy(QDir(runtime).filePath(name));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << S(name);
        // Compared inside EXPECT_TRUE so that a difference prints only the file name and not the
        // contents of both files.
        EXPECT_TRUE(copy.readAll() == ReadSkinFile(name)) << S(name) << " differs from its copy";
    }
}

} // namespace
} // namespace velmorant::test
