#pragma once

#include <QFont>
#include <QProxyStyle>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace velmorant::ui {

class BoxPainter;
class SkinArt;
struct Box;

// The skin's look drawn in code: the shapes of the roles that skin files give widgets (the
// dynamic property "role"), the art they show and the common controls. An application style
// sheet would give the same look, but costs every widget time and memory as it is made.
class SkinStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // skin_folder: the folder of the skin's images ("res/skins"); art_cache_folder: where their
    // drawn pictures are kept for the next start (ui/skin_art.h), none when empty.
    explicit SkinStyle(const QString& skin_folder, const QString& art_cache_folder = {});
    ~SkinStyle() override;

    // The names of every image of the skin folder that the style draws.
    static QStringList ArtFiles();

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl sub_control, const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* return_data) const override;

private:
    // Each draws one control element and says whether it did; the base draws the rest.
    bool DrawShapedFrame(const QStyleOption& option, QPainter* painter,
                         const QWidget* widget) const;
    bool DrawPushButtonLabel(const QStyleOption& option, QPainter* painter,
                             const QWidget* widget) const;
    bool DrawButtonLike(const QStyleOption& option, QPainter* painter, const QWidget* widget) const;
    bool DrawSectionLabel(ControlElement element, const QStyleOption& option, QPainter* painter,
                          const QWidget* widget) const;
    bool DrawProgressBar(const QStyleOption& option, QPainter* painter) const;
    bool DrawMenuItem(const QStyleOption& option, QPainter* painter) const;

    void DrawBox(QPainter* painter, const QRectF& rect, const Box& box) const;
    void DrawFocusRing(QPainter* painter, const QRectF& rect, qreal radius) const;
    // An image of the skin folder drawn into rect, kept in proportion and centred.
    void DrawArt(QPainter* painter, const QRectF& rect, const QString& file) const;

    std::shared_ptr<SkinArt> art_;
    std::unique_ptr<BoxPainter> boxes_;
    // The fonts of the text looks of skin_style.cpp, in their order.
    std::vector<QFont> text_fonts_;
};

} // namespace velmorant::ui
