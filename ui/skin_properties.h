#pragma once

#include <QStringView>

#include <cstdint>

class QLayout;
class QWidget;

namespace velmorant::ui {

class SkinTraits;
struct SkinValue;

// What became of a property a skin file gives.
enum class PropertyResult : std::uint8_t {
    kSet,
    kUnknown, // no widget or layout of a skin takes a property of that name
    kNotFitting, // the widget's class or the value's kind does not fit the property
};

// The properties that skins give Qt's widgets and layouts, set directly by their setters.
PropertyResult SetWidgetProperty(QWidget& widget, QStringView name, const SkinValue& value);
PropertyResult SetLayoutProperty(QLayout& layout, QStringView name, const SkinValue& value);
// The properties of our own (role, langkey, ...), kept in the widget's traits.
PropertyResult SetSkinTrait(SkinTraits& traits, QStringView name, const SkinValue& value);
bool IsSkinTrait(QStringView name);

} // namespace velmorant::ui
