#pragma once

#include <QColor>

namespace velmorant::ui::skin {

// The skin's colours: dark surfaces from deepest to raised, their edges, the texts and the one
// accent, shared by the palette and the drawn looks of the roles.
inline constexpr QColor kDeep(0x0a, 0x0c, 0x10);
inline constexpr QColor kSurface(0x0d, 0x0f, 0x14);
inline constexpr QColor kField(0x0f, 0x12, 0x18);
inline constexpr QColor kSunken(0x10, 0x13, 0x1a);
inline constexpr QColor kPressed(0x12, 0x16, 0x1d);
inline constexpr QColor kRaised(0x15, 0x19, 0x22);
inline constexpr QColor kControl(0x1c, 0x21, 0x2b);
inline constexpr QColor kControlHover(0x23, 0x2a, 0x36);
inline constexpr QColor kTitleEdge(0x1c, 0x20, 0x29);
inline constexpr QColor kCardEdge(0x23, 0x29, 0x36);
inline constexpr QColor kHotspotEdge(0x26, 0x2c, 0x39);
inline constexpr QColor kEdge(0x2a, 0x31, 0x40);
inline constexpr QColor kScrollHandle(0x2f, 0x36, 0x45);
inline constexpr QColor kEdgeHover(0x3a, 0x43, 0x54);
inline constexpr QColor kText(0xe6, 0xe9, 0xef);
inline constexpr QColor kBrightText(0xf2, 0xf5, 0xf9);
inline constexpr QColor kSoftText(0xc9, 0xd0, 0xdc);
inline constexpr QColor kDimText(0x9a, 0xa3, 0xb5);
inline constexpr QColor kSectionText(0x8a, 0x93, 0xa6);
inline constexpr QColor kCaptionText(0x7d, 0x86, 0x99);
inline constexpr QColor kMutedText(0x5d, 0x66, 0x79);
inline constexpr QColor kNotice(0xf5, 0xa5, 0x24);
inline constexpr QColor kAccent(0x22, 0xd3, 0xee);
inline constexpr QColor kAccentHover(0x5f, 0xe3, 0xf5);
inline constexpr QColor kAccentPressed(0x12, 0xa9, 0xc0);
inline constexpr QColor kOnAccent(0x06, 0x10, 0x16);
inline constexpr QColor kHotspotHover(0x13, 0x22, 0x2a);
inline constexpr QColor kKeyCaptureFocus(0x11, 0x21, 0x29);
inline constexpr QColor kCloseHover(0xe5, 0x48, 0x4d);
inline constexpr QColor kRecord(0xff, 0x4d, 0x5e);
inline constexpr QColor kRecordOn(0x3a, 0x11, 0x18);
inline constexpr QColor kRecordText(0xff, 0x8a, 0x95);

// The accent over a dark surface, as much of it as the opacity (0..1) gives.
inline QColor AccentTint(double opacity)
{
    QColor tint = kAccent;
    tint.setAlphaF(static_cast<float>(opacity));
    return tint;
}

} // namespace velmorant::ui::skin
