#include "ui/skin_look.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace velmorant::ui {

namespace {

constexpr QColor kSurface(0x0d, 0x0f, 0x14);
constexpr QColor kRaised(0x15, 0x19, 0x22);
constexpr QColor kField(0x0f, 0x12, 0x18);
constexpr QColor kControl(0x1c, 0x21, 0x2b);
constexpr QColor kEdge(0x2a, 0x31, 0x40);
constexpr QColor kEdgeHover(0x3a, 0x43, 0x54);
constexpr QColor kDeep(0x0a, 0x0c, 0x10);
constexpr QColor kText(0xe6, 0xe9, 0xef);
constexpr QColor kMutedText(0x5d, 0x66, 0x79);
constexpr QColor kAccent(0x22, 0xd3, 0xee);
constexpr QColor kOnAccent(0x06, 0x10, 0x16);

constexpr int kFontPixelSize = 12;

} // namespace

QPalette SkinPalette()
{
    QPalette palette(kControl, kSurface);
    palette.setColor(QPalette::WindowText, kText);
    palette.setColor(QPalette::Base, kField);
    palette.setColor(QPalette::AlternateBase, kRaised);
    palette.setColor(QPalette::Text, kText);
    palette.setColor(QPalette::ButtonText, kText);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, kEdgeHover);
    palette.setColor(QPalette::Midlight, kEdge);
    palette.setColor(QPalette::Mid, kEdge);
    palette.setColor(QPalette::Dark, kDeep);
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, kAccent);
    palette.setColor(QPalette::HighlightedText, kOnAccent);
    palette.setColor(QPalette::Link, kAccent);
    palette.setColor(QPalette::ToolTipBase, kRaised);
    palette.setColor(QPalette::ToolTipText, kText);
    palette.setColor(QPalette::PlaceholderText, kMutedText);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text,
                                           QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kMutedText);
    return palette;
}

QFont SkinFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Segoe UI"),
                      QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(kFontPixelSize);
    return font;
}

void ApplySkinLook(QWidget& window)
{
    window.setPalette(SkinPalette());
    window.setFont(SkinFont());
}

} // namespace velmorant::ui
