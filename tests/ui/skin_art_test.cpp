#include "ui/skin_art.h"

#include "tests/support/qt_test_environment.h"
#include "tests/support/temp_folder.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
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
    void SetUp() override
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kPicture);
    }

    QString Path() const { return QString::fromStdString((folder.path() / "round.svg").string()); }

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
        std::make_shared<SkinArt>(QString::fromStdString(folder.path().string()));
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
        // Twice: drawn, then taken from what was kept.
        for (int round = 0; round < 2; ++round)
            EXPECT_LE(
                LargestDifference(Panel(c.ratio, c.rect, true), Panel(c.ratio, c.rect, false)), 2);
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
    const QIcon ours = art->Icon(QStringLiteral("round.svg"));
    const QIcon qts(Path());
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (const QSize size : {QSize(14, 14), QSize(16, 16), QSize(24, 12)}) {
            SCOPED_TRACE(QStringLiteral("mode %1 size %2x%3")
                             .arg(int(mode))
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            EXPECT_EQ(ours.actualSize(size, mode), qts.actualSize(size, mode));
            EXPECT_EQ(ours.pixmap(size, mode).toImage(), qts.pixmap(size, mode).toImage());
        }
}

} // namespace
} // namespace velmorant::ui::testing
