/*
 * Feeds background descriptions to ParseBackgroundImage and checks the file name and optional
 * destination it returns, then checks that a description with one unreadable part gives no value
 * rather than a partly filled one.
 */
#include "ui/background_image.h"

#include <gtest/gtest.h>

namespace velmorant::ui {
namespace {

TEST(BackgroundImageTest, ReadsFileAndDestination)
{
    // dest gives left, top, right and bottom, with the last two edges lying outside, while QRect
    // takes a width and a height: '5,6,21,24' becomes 21-5=16 by 24-6=18. A missing dest stays
    // nullopt, which is distinct from '0,0,0,0', a destination that was given but is empty.
    const struct {
        const char16_t* description;
        const char* file;
        std::optional<QRect> destination;
    } cases[] = {
        {u"res='skins/mouse.png' dest='2,2,28,28'", "skins/mouse.png", QRect(2, 2, 26, 26)},
        {u"res='skins/macro_key_up.png' dest='5,6,21,24'", "skins/macro_key_up.png",
         QRect(5, 6, 16, 18)},
        {u"dest=' 1, 2, 3, 4 ' res=\"a.svg\"", "a.svg", QRect(1, 2, 2, 2)},
        {u"  res='a.png'  ", "a.png", std::nullopt},
        {u"res='a.png' corner='1,1,1,1' dest='0,0,0,0'", "a.png", QRect(0, 0, 0, 0)},
    };
    for (const auto& entry : cases) {
        const auto image = ParseBackgroundImage(entry.description);
        // Fatal, because the next lines dereference the optional.
        ASSERT_TRUE(image.has_value()) << entry.file;
        EXPECT_EQ(image->file, QString::fromLatin1(entry.file));
        EXPECT_EQ(image->destination, entry.destination) << entry.file;
    }
}

TEST(BackgroundImageTest, RefusesWhatItCannotRead)
{
    for (const char16_t* description : {
             u"",
             u"dest='1,2,3,4'", // no image
             u"res=''", // empty image
             u"res='a.png", // unclosed quote
             u"res=a.png", // unquoted
             u"res='a.png' dest='1,2,3'", // three numbers
             u"res='a.png' dest='a,b,c,d'", // not numbers
             u"res='a.png' dest='5,5,1,1'", // right before left, bottom above top
             u"res='a.png' dest", // no value
         })
        EXPECT_FALSE(ParseBackgroundImage(description).has_value())
            << QString::fromUtf16(description).toStdString();
}

} // namespace
} // namespace velmorant::ui
