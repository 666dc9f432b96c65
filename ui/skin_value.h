#pragma once

#include <QRect>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmorant::ui {

class SkinTokens;

// One property value as a skin file writes it, before it is given to a widget or layout.
struct SkinValue {
    enum class Type : std::uint8_t {
        kString, // <string>
        kNumber, // <number>
        kBool, // <bool>
        kEnum, // <enum>Qt::Horizontal</enum>
        kSet, // <set>Qt::AlignRight|Qt::AlignVCenter</set>
        kSize, // <size><width/><height/></size>
        kRect, // <rect><x/><y/><width/><height/></rect>
        kSizePolicy, // <sizepolicy hsizetype="" vsizetype=""><horstretch/><verstretch/>
        kStringList, // <stringlist><string/>...</stringlist>
    };

    Type type = Type::kString;
    QString text; // strings, and the names of enums and sets
    int number = 0;
    bool flag = false;
    QSize size;
    QRect rect;
    QSizePolicy size_policy;
    QStringList strings;
};

// Reads the value element whose start the tokens stand on, up to its end. Nothing, and an error
// raised on the tokens, when the element is no value or is malformed.
std::optional<SkinValue> ReadSkinValue(SkinTokens& xml);

} // namespace velmorant::ui
