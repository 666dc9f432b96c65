#include "ui/skin_art.h"

#include "tests/support/qt_test_environment.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace velmorant::ui::testing {
namespace {

// Round, so that every edge is drawn in part; half covered by a see-through square.
constexpr char kPicture[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
    R"(<circle cx="8" cy="8" r="6.3" fill="#20c0e0" stroke="#ffffff" stroke-width="1.1"/>)"
    R"(<rect x="2.5" y="2.5" width="7" height="7" fill="#e02040" fill-opacity="0.5"/></svg>)";
// The same picture in another colour, as a skin changed on disk.
constexpr char kChangedPicture[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
    R"(<circle cx="8" cy="8" r="6.3" fill="#40e020" stroke="#ffffff" stroke-width="1.1"/></svg>)";

// The largest difference of any channel of any pixel.
int LargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb one = a.pixel(x, y), other = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(one) - qRed(other)), std::abs(qGreen(one) - qGreen(other)),
                 std::abs(qBlue(one) - qBlue(other)), std::abs(qAlpha(one) - qAlpha(other))});
        }
    }
    return largest;
}

class SkinArtTest : public ::testing::Test {
protected:
    void SetUp() override { WritePicture(kPicture); }

    void WritePicture(const char* svg)
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(svg);
    }

    QString Path() const { return QString::fromStdString((folder.path() / "round.svg").string()); }
    QString Cache() const { return QString::fromStdString((folder.path() / "cache").string()); }

    // The next start of the program: what it drew before is only in the cache folder.
    void Restart()
    {
        QPixmapCache::clear();
        art = std::make_shared<SkinArt>(QString::fromStdString(folder.path().string()), Cache());
    }

    // The only entry of the cache once the frame is out, as bytes; empty when there is none or
    // more than one.
    QByteArray Entry(QString* path = nullptr) const
    {
        QCoreApplication::processEvents();
        const QStringList names = QDir(Cache()).entryList(QDir::Files);
        if (names.size() != 1)
            return {};
        QFile file(Cache() + u'/' + names[0]);
        if (path != nullptr)
            *path = file.fileName();
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A dark panel with the picture drawn into rect, by the art or straight from the file.
    QImage Panel(qreal ratio, const QRectF& rect, bool by_art)
    {
        QImage image(QSize(40, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(30, 32, 40));
        QPainter painter(&image);
        // Widgets are drawn into their window's backing store at an offset.
        painter.translate(3, 5);
        if (by_art) {
            art->Draw(painter, rect, QStringLiteral("round.svg"));
        } else {
            QSvgRenderer renderer(Path());
            renderer.render(&painter, rect);
        }
        return image;
    }

    velmorant::testing::TempFolder folder;
    std::shared_ptr<SkinArt> art =
        std::make_shared<SkinArt>(QString::fromStdString(folder.path().string()), Cache());
};

TEST_F(SkinArtTest, KeptPicturesLandWhereTheDrawnOnesDoAtAnyFractionAndScale)
{
    const struct {
        qreal ratio;
        QRectF rect;
    } cases[] = {
        {1, {4, 2, 16, 16}}, {1, {4.5, 2.25, 13, 13}}, {1, {0.3, 7.7, 21.5, 21.5}},
        {2, {4, 2, 16, 16}}, {2, {4.25, 2.5, 13, 13}}, {1.5, {1.5, 3, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("ratio %1 at %2,%3 size %4")
                         .arg(c.ratio)
                         .arg(c.rect.x())
                         .arg(c.rect.y())
                         .arg(c.rect.width())
                         .toStdString());
        // Drawn, then taken from what was kept in memory, then from the cache at the next start.
        for (int round = 0; round < 3; ++round) {
            if (round == 2)
                Restart();
            EXPECT_LE(
                LargestDifference(Panel(c.ratio, c.rect, true), Panel(c.ratio, c.rect, false)), 2);
        }
    }
}

TEST_F(SkinArtTest, AFileIsReadOnceForEverySizeAndAMissingOneDrawsNothing)
{
    const QImage first = Panel(1, {4, 4, 16, 16}, true);
    const QImage larger = Panel(1, {4, 4, 24, 24}, false);
    ASSERT_TRUE(std::filesystem::remove(folder.path() / "round.svg"));
    EXPECT_EQ(Panel(1, {4, 4, 16, 16}, true), first);
    EXPECT_LE(LargestDifference(Panel(1, {4, 4, 24, 24}, true), larger), 2);
    EXPECT_FALSE(art->Icon(QStringLiteral("round.svg")).pixmap(16).isNull());

    WarningLog log;
    QImage panel(QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
    panel.fill(Qt::black);
    const QImage untouched = panel;
    QPainter painter(&panel);
    for (int round = 0; round < 2; ++round)
        art->Draw(painter, QRectF(0, 0, 20, 20), QStringLiteral("missing.svg"));
    painter.end();
    EXPECT_EQ(panel, untouched);
    EXPECT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(art->Icon(QStringLiteral("missing.svg")).pixmap(16).isNull());
}

TEST_F(SkinArtTest, IconsLookAsQtsOwnSvgIconsInEveryModeAndSize)
{
    const QIcon qts(Path());
    // Drawn, then from the cache at the next start.
    for (int start = 0; start < 2; ++start) {
        if (start == 1)
            Restart();
        const QIcon ours = art->Icon(QStringLiteral("round.svg"));
        for (const QIcon::Mode mode :
             {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (const QSize size : {QSize(14, 14), QSize(16, 16), QSize(24, 12)}) {
                SCOPED_TRACE(QStringLiteral("start %1 mode %2 size %3x%4")
                                 .arg(start)
                                 .arg(int(mode))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .toStdString());
                EXPECT_EQ(ours.actualSize(size, mode), qts.actualSize(size, mode));
                EXPECT_EQ(ours.pixmap(size, mode).toImage(), qts.pixmap(size, mode).toImage());
            }
    }
}

// The next start shows what the cache keeps, until the file changes: then the new picture at
// once, and the old one's entry goes. A damaged entry is passed over and kept anew.
TEST_F(SkinArtTest, KeptPicturesFollowTheirFileAndDamagedOnesAreDrawnAgain)
{
    const QRectF rect(4, 2, 13, 13);
    const QImage drawn = Panel(1, rect, true);
    QString kept_path;
    const QByteArray kept = Entry(&kept_path);
    ASSERT_FALSE(kept.isEmpty());

    WritePicture(kChangedPicture);
    Restart();
    const QImage changed = Panel(1, rect, false);
    EXPECT_LE(LargestDifference(Panel(1, rect, true), changed), 2);
    QString changed_path;
    const QByteArray changed_entry = Entry(&changed_path);
    ASSERT_FALSE(changed_entry.isEmpty());
    EXPECT_NE(changed_path, kept_path);

    // The kept pictures are what a start shows: those of the changed file under the first's name.
    WritePicture(kPicture);
    QFile file(kept_path);
    ASSERT_TRUE(QFile::remove(changed_path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(changed_entry);
    file.close();
    Restart();
    EXPECT_LE(LargestDifference(Panel(1, rect, true), changed), 2);

    QByteArray flipped = kept;
    flipped[0] = static_cast<char>(flipped[0] ^ 0x40);
    // One pixel changed on disk, the header still whole, would show on the screen.
    QByteArray pixel = kept;
    pixel[pixel.size() / 2] = static_cast<char>(pixel[pixel.size() / 2] ^ 0x01);
    for (const QByteArray& damaged :
         {kept.left(kept.size() - 1), kept.left(12), QByteArray(), flipped, pixel, kept + "x"}) {
        SCOPED_TRACE(damaged.size());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        Restart();
        EXPECT_EQ(Panel(1, rect, true), drawn);
        EXPECT_EQ(Entry(), kept);
    }
}

} // namespace
} // namespace velmorant::ui::testing
