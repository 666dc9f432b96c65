/*
 * Checks the language file parser on text in memory and then through a real file. One well-formed
 * sample serves the successful reads and the disk test, while a table of broken inputs pins the
 * exact error messages. The outcome is judged by two fields together: a good read has an empty
 * error, and a failed one has an error and no texts. A language may legitimately have no texts, so
 * an empty map alone does not mean failure.
 */
#include "lang/language_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velmorant {
namespace {

// Gathers the forms the parser must accept: a byte order mark, an XML declaration, comments at two
// levels, both quote styles, an entity inside a key, and empty elements in short and long form.
// The bytes C3 BC are UTF-8 for U+00FC, which the German texts are compared with.
constexpr std::string_view kFile =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- keys of the key names -->\n"
    "<languages>\n"
    "  <language id=\"en\" name=\"English\">\n"
    "    <text key=\"key_Enter\">Enter</text>\n"
    "    <text key='key_Num_&amp;'>Tom &amp; Jerry &lt;&gt; &quot;&apos;</text>\n"
    "    <!-- a comment between texts -->\n"
    "    <text key=\"spaced\">  two\n  lines </text>\n"
    "    <text key=\"references\">&#65;&#x42;&#xe9;&#x1F600;</text>\n"
    "    <text key=\"empty\"/>\n"
    "    <text key=\"also_empty\"></text>\n"
    "  </language>\n"
    "  <language id=\"de\" name=\"Deutsch\">\n"
    "    <text key=\"key_Enter\">Eingabe</text>\n"
    "    <text key=\"umlaut\">\xC3\xBC</text>\n"
    "  </language>\n"
    "  <language id=\"none\"/>\n"
    "</languages>\n";

TEST(LanguageFile, ReadsTheTextsOfOneLanguage)
{
    const LanguageFile english = ParseLanguageFile(kFile, "en");
    EXPECT_EQ(english.error, "");
    // Whitespace inside a text survives, line break included. References are decoded after the
    // same rules in keys and texts, so key_Num_&amp; is looked up as key_Num_&. The reference
    // &#x1F600; lies above U+FFFF and becomes two UTF-16 units.
    EXPECT_EQ(english.texts, (LanguageTexts{
                                 {"key_Enter", u"Enter"},
                                 {"key_Num_&", u"Tom & Jerry <> \"'"},
                                 {"spaced", u"  two\n  lines "},
                                 {"references", u"AB\u00e9\U0001F600"},
                                 {"empty", u""},
                                 {"also_empty", u""},
                             }));

    const LanguageFile german = ParseLanguageFile(kFile, "de");
    EXPECT_EQ(german.error, "");
    EXPECT_EQ(german.texts, (LanguageTexts{{"key_Enter", u"Eingabe"}, {"umlaut", u"\u00fc"}}));

    // A language that is present but has no texts is a success, unlike the absent "fr" in the next
    // test.
    const LanguageFile none = ParseLanguageFile(kFile, "none");
    EXPECT_EQ(none.error, "");
    EXPECT_TRUE(none.texts.empty());
}

TEST(LanguageFile, MissingLanguageGivesNoTexts)
{
    const LanguageFile file = ParseLanguageFile(kFile, "fr");
    EXPECT_TRUE(file.texts.empty());
    EXPECT_EQ(file.error, "no language with id \"fr\"");
}

// The error is compared as a whole string, so rewording a message in the parser means changing it
// here too.
struct MalformedCase {
    std::string_view content;
    std::string_view error;
};

TEST(LanguageFile, MalformedFileGivesNoTextsAndTheLineAtFault)
{
    const MalformedCase cases[] = {
        {"", "line 1: the file ends where an element was expected"},
        {"<languages>", "line 1: the file ends where an element was expected"},
        {"<language id=\"en\"/>", "line 1: the root must be <languages> without attributes"},
        {"<languages>\n<language id=\"en\">\n<text key=\"a\">x</languages>",
         "line 3: </text> was expected"},
        {"<languages><language id=\"en\"><text key=\"a\">1 < 2</text></language></languages>",
         "line 1: </text> was expected"},
        {"<languages><language id=\"en\"><text key=\"a\">R&D</text></language></languages>",
         "line 1: a lone & (write &amp;)"},
        {"<languages><language id=\"en\"><text key=\"a\">&nbsp;</text></language></languages>",
         "line 1: unknown entity &nbsp;"},
        {"<languages><language id=\"en\"><text key=\"a\">&#0;</text></language></languages>",
         "line 1: unknown entity &#0;"},
        {"<languages><language id=\"en\"><text key=\"a\">&#xD800;</text></language></languages>",
         "line 1: unknown entity &#xD800;"},
        {"<languages><language id=\"en\"><text key=\"a\">&#x110000;</text></language></languages>",
         "line 1: unknown entity &#x110000;"},
        {"<languages><language id=\"en\">\n<text key=\"a\"/>\n<text key=\"a\"/></language>"
         "</languages>",
         "line 3: key \"a\" is given twice"},
        {"<languages><language id=\"en\"/>\n<language id=\"en\"/></languages>",
         "line 2: language \"en\" is given twice"},
        {"<languages><language name=\"English\"/></languages>", "line 1: <language> without an id"},
        {"<languages><language id=\"en\" lang=\"x\"/></languages>",
         "line 1: unknown attribute \"lang\" of <language>"},
        {"<languages><language id=\"en\"><text>x</text></language></languages>",
         "line 1: <text> takes exactly one attribute, key"},
        {"<languages><language id=\"en\"><font/></language></languages>",
         "line 1: <font> where <text> was expected"},
        {"<languages><language id=\"en\"><text key=\"a\" key=\"b\"/></language></languages>",
         "line 1: attribute \"key\" is given twice"},
        {"<languages><language id=en/></languages>", "line 1: the value of \"id\" must be quoted"},
        {"<languages><language id=\"en/></languages>", "line 1: < inside the value of \"id\""},
        {"<languages>stray text</languages>", "line 1: an element was expected"},
        {"<languages><![CDATA[x]]></languages>", "line 1: an element was expected"},
        {"<!DOCTYPE languages><languages/>", "line 1: an element was expected"},
        {"<languages/><languages/>", "line 1: unexpected content after </languages>"},
        {"<languages><!-- open </languages>", "line 1: unterminated comment"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><languages/>",
         "line 1: the file must be UTF-8, not \"iso-8859-1\""},
        {"<?xml version=\"1.0\" encoding=utf-8?><languages/>", "line 1: malformed XML declaration"},
        {"<?xml version=\"1.0\"", "line 1: unterminated XML declaration"},
        {"<languages><language id=\"en\"><text key=\"a\">\xFF</text></language></languages>",
         "the file is not valid UTF-8"},
    };
    for (const MalformedCase& test : cases) {
        SCOPED_TRACE(test.content);
        const LanguageFile file = ParseLanguageFile(test.content, "en");
        // Holds even where a good text came before the fault, as with the first of two "a" keys: a
        // failed parse hands out no partial result.
        EXPECT_TRUE(file.texts.empty());
        EXPECT_EQ(file.error, test.error);
    }
}

TEST(LanguageFile, ReadsFromDiskAndReportsAFileThatCannotBeRead)
{
    const testing::TempFolder folder;
    const std::filesystem::path path = folder.path() / "lan.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Binary mode keeps the bytes of kFile unchanged on platforms that
    // translate line ends.
    std::ofstream(path, std::ios::binary) << kFile;
    const LanguageFile file = ReadLanguageFile(path, "de");
    // Removing the file lets the same path stand for the missing file below. The result already
    // read must not depend on the file any more.
    std::filesystem::remove(path);
    EXPECT_EQ(file.error, "");
    // The two German texts, key_Enter and umlaut; the English ones must not be mixed in.
    EXPECT_EQ(file.texts.size(), 2u);

    const LanguageFile missing = ReadLanguageFile(path, "de");
    EXPECT_TRUE(missing.texts.empty());
    // Here the message starts with the path instead of a line number.
    EXPECT_EQ(missing.error, path.string() + ": cannot be read");
}

} // namespace
} // namespace velmorant
