#include "ui/skin_look.h"

#include "ui/skin_colours.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace velmorant::ui {

namespace {

using namespace skin;

int PixelSize(TextSize size)
{
    switch (size) {
    case TextSize::kSmall:
        return 9;
    case TextSize::kHeading:
        return 15;
    case TextSize::kDisplay:
        return 18;
    case TextSize::kBody:
        break;
    }
    // Nearly all text is body text, a pixel below Qt's usual 12: the longest German and French
    // labels then fit their buttons in the same font as the text around them.
    return 11;
}

// A family that several foundries provide is listed as "Family [Foundry]".
bool IsInstalled(const QStringList& installed, QLatin1StringView family)
{
    for (const QString& name : installed) {
        if (name.startsWith(family, Qt::CaseInsensitive) &&
            (name.size() == family.size() || name.mid(family.size()).startsWith(u" [")))
            return true;
    }
    return false;
}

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
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kMutedText);
    return palette;
}

QFont SkinFont()
{
    // Qt would look for a family the system lacks again at every size and weight, then take the
    // system's default family rather than the next choice. The installed list is searched rather
    // than asking hasFamily(), whose alias lookup runs fontconfig's rules at several million
    // instructions a family, before the first paint.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* choice : {"Inter", "Segoe UI", "Noto Sans", "DejaVu Sans"}) {
            if (IsInstalled(installed, QLatin1StringView(choice)))
                return QString::fromLatin1(choice);
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    QFont font(family);
    font.setPixelSize(PixelSize(TextSize::kBody));
    // Latin, Greek and Cyrillic labels are laid out without HarfBuzz, which costs a fifth of the
    // first frame's text work; scripts that need shaping are still shaped. Unhinted glyphs skip
    // the autohinter at every glyph load and differ from hinted ones only in edge shading.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont SkinFont(TextSize size, bool bold, qreal letter_spacing)
{
    QFont font = SkinFont();
    font.setPixelSize(PixelSize(size));
    if (bold)
        font.setBold(true);
    if (letter_spacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letter_spacing);
    return font;
}

void ApplySkinLook(QWidget& window)
{
    window.setPalette(SkinPalette());
    window.setFont(SkinFont());
}

} // namespace velmorant::ui
