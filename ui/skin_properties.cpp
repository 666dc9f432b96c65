/*
 * Turns a property name and a typed value into a call of the matching Qt setter, or into a field
 * of a widget's traits. Each of the three public setters passes its own constant table to one
 * shared lookup, which runs the function of the entry with that name. That function checks the
 * class of the target and the kind of the value before it changes anything, so a refused property
 * leaves the target as it was. An unlisted name and a refusal come back as different results. No
 * state is kept between calls, yet their order can matter, since some Qt setters bound or replace
 * what an earlier one set.
 */
#include "ui/skin_properties.h"

#include "ui/skin_enums.h"
#include "ui/skin_traits.h"
#include "ui/skin_value.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLatin1StringView>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QWidget>

#include <span>

namespace velmorant::ui {

namespace {

using namespace Qt::StringLiterals;
using Type = SkinValue::Type;

// One row of a table. The setter is a plain function pointer, so the lambdas in the tables must
// capture nothing; whatever they need has to come through the target and the value.
template <typename Target>
struct Property {
    // A view that owns no text, which is enough for the literals in the tables.
    QLatin1StringView name;
    // False when the target or the value does not fit.
    bool (*set)(Target& target, const SkinValue& value);
};

// Searches from the top and stops at the first entry with the name, so a second entry of the same
// name would not be reached. The comparison is exact and minds case: "tooltip" is unknown although
// "toolTip" is listed. Callers name Target themselves, because it cannot be deduced from an array
// that still has to become a span.
template <typename Target>
PropertyResult Set(std::span<const Property<Target>> table, Target& target, QStringView name,
                   const SkinValue& value)
{
    for (const Property<Target>& property : table) {
        if (name == property.name)
            return property.set(target, value) ? PropertyResult::kSet : PropertyResult::kNotFitting;
    }
    return PropertyResult::kUnknown;
}

// Gives null when the widget is of another class; classes derived from Kind pass too. The helpers
// below rely on that null to refuse a property.
template <typename Kind>
Kind* As(QWidget& widget)
{
    return qobject_cast<Kind*>(&widget);
}

// Sliders, progress bars and spin boxes share their range and value but no base class.
bool SetRangeValue(QWidget& widget, const SkinValue& value, void (QAbstractSlider::*slider)(int),
                   void (QProgressBar::*progress)(int), void (QSpinBox::*spin)(int))
{
    // The kind is checked first, since number carries the property's value just when the type says
    // so.
    if (value.type != Type::kNumber)
        return false;
    if (auto* target = As<QAbstractSlider>(widget))
        (target->*slider)(value.number);
    else if (auto* target = As<QProgressBar>(widget))
        (target->*progress)(value.number);
    else if (auto* target = As<QSpinBox>(widget))
        (target->*spin)(value.number);
    else
        return false;
    return true;
}

// Enum is deduced from the parser and from the setter, so the two have to agree or the call does
// not compile. A name that the parser does not know gives an empty optional and is refused like a
// value of the wrong kind.
template <typename Kind, typename Enum>
bool SetEnum(QWidget& widget, const SkinValue& value, std::optional<Enum> (*parse)(QStringView),
             void (Kind::*setter)(Enum))
{
    auto* target = As<Kind>(widget);
    const std::optional<Enum> parsed = value.type == Type::kEnum ? parse(value.text)
                                                                 : std::optional<Enum>();
    if (target == nullptr || !parsed)
        return false;
    (target->*setter)(*parsed);
    return true;
}

// Kind comes from the member pointer, so naming the setter also chooses the class that the widget
// is checked against. A pointer to an inherited setter has the type of the class that declares it,
// which widens the check to that class.
template <typename Kind>
bool SetFlag(QWidget& widget, const SkinValue& value, void (Kind::*setter)(bool))
{
    auto* target = As<Kind>(widget);
    if (target == nullptr || value.type != Type::kBool)
        return false;
    (target->*setter)(value.flag);
    return true;
}

template <typename Kind>
bool SetString(QWidget& widget, const SkinValue& value, void (Kind::*setter)(const QString&))
{
    auto* target = As<Kind>(widget);
    // The type has to be checked although text is at hand: enums and sets keep their names in the
    // same field, and these must not end up as visible text.
    if (target == nullptr || value.type != Type::kString)
        return false;
    (target->*setter)(value.text);
    return true;
}

// Needs no cast, as QWidget itself has both size setters. The parameter type picks the overload
// that takes a QSize over the one that takes two ints.
bool SetSize(QWidget& widget, const SkinValue& value, void (QWidget::*setter)(const QSize&))
{
    if (value.type != Type::kSize)
        return false;
    (widget.*setter)(value.size);
    return true;
}

const Property<QWidget> kWidgetProperties[] = {
    {"text"_L1,
     [](QWidget& widget, const SkinValue& value) {
         // The three classes are siblings, so at most one of them fits and || stops there. With a
         // value that is no string all three refuse, and the result is kNotFitting.
         return SetString(widget, value, &QLabel::setText) ||
                SetString(widget, value, &QAbstractButton::setText) ||
                SetString(widget, value, &QLineEdit::setText);
     }},
    {"windowTitle"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetString(widget, value, &QWidget::setWindowTitle);
     }},
    {"toolTip"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetString(widget, value, &QWidget::setToolTip);
     }},
    {"styleSheet"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetString(widget, value, &QWidget::setStyleSheet);
     }},
    {"geometry"_L1,
     [](QWidget& widget, const SkinValue& value) {
         if (value.type != Type::kRect)
             return false;
         // Lasts for a widget that no layout manages; a layout places its widgets anew and
         // overrides this.
         widget.setGeometry(value.rect);
         return true;
     }},
    {"minimumSize"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetSize(widget, value, &QWidget::setMinimumSize);
     }},
    {"maximumSize"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetSize(widget, value, &QWidget::setMaximumSize);
     }},
    {"sizePolicy"_L1,
     [](QWidget& widget, const SkinValue& value) {
         if (value.type != Type::kSizePolicy)
             return false;
         widget.setSizePolicy(value.size_policy);
         return true;
     }},
    {"focusPolicy"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetEnum(widget, value, &SkinFocusPolicy, &QWidget::setFocusPolicy);
     }},
    {"alignment"_L1,
     [](QWidget& widget, const SkinValue& value) {
         const std::optional<Qt::Alignment> alignment =
             value.type == Type::kSet ? SkinAlignment(value.text) : std::nullopt;
         if (!alignment)
             return false;
         // QLabel and QLineEdit each declare a setAlignment of their own, with no common base for
         // it, so the class is tried by hand.
         if (auto* label = As<QLabel>(widget))
             label->setAlignment(*alignment);
         else if (auto* edit = As<QLineEdit>(widget))
             edit->setAlignment(*alignment);
         else
             return false;
         return true;
     }},
    {"orientation"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetEnum(widget, value, &SkinOrientation, &QAbstractSlider::setOrientation);
     }},
    {"frameShape"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetEnum(widget, value, &SkinFrameShape, &QFrame::setFrameShape);
     }},
    {"horizontalScrollBarPolicy"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetEnum(widget, value, &SkinScrollBarPolicy,
                        &QAbstractScrollArea::setHorizontalScrollBarPolicy);
     }},
    {"checked"_L1,
     [](QWidget& widget, const SkinValue& value) {
         // Qt ignores this on a button that is not checkable, and the result is kSet all the same.
         return SetFlag(widget, value, &QAbstractButton::setChecked);
     }},
    {"autoDefault"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetFlag(widget, value, &QPushButton::setAutoDefault);
     }},
    {"wordWrap"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetFlag(widget, value, &QLabel::setWordWrap);
     }},
    {"readOnly"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetFlag(widget, value, &QLineEdit::setReadOnly);
     }},
    {"textVisible"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetFlag(widget, value, &QProgressBar::setTextVisible);
     }},
    {"widgetResizable"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetFlag(widget, value, &QScrollArea::setWidgetResizable);
     }},
    {"maxLength"_L1,
     [](QWidget& widget, const SkinValue& value) {
         auto* edit = As<QLineEdit>(widget);
         if (edit == nullptr || value.type != Type::kNumber)
             return false;
         // Qt cuts a text that is already longer, so the limit holds whether text is set before or
         // after it.
         edit->setMaxLength(value.number);
         return true;
     }},
    {"minimum"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetRangeValue(widget, value, &QAbstractSlider::setMinimum,
                              &QProgressBar::setMinimum, &QSpinBox::setMinimum);
     }},
    {"maximum"_L1,
     [](QWidget& widget, const SkinValue& value) {
         return SetRangeValue(widget, value, &QAbstractSlider::setMaximum,
                              &QProgressBar::setMaximum, &QSpinBox::setMaximum);
     }},
    {"value"_L1,
     [](QWidget& widget, const SkinValue& value) {
         // Has to be set after minimum and maximum when it lies outside the widget's present
         // range. A slider starts at 0 to 99: a value of 400 given first is bounded to 99, and a
         // later maximum of 1000 does not bring it back. A progress bar ignores such a value
         // altogether.
         return SetRangeValue(widget, value, &QAbstractSlider::setValue, &QProgressBar::setValue,
                              &QSpinBox::setValue);
     }},
    {"pageStep"_L1,
     [](QWidget& widget, const SkinValue& value) {
         auto* slider = As<QAbstractSlider>(widget);
         if (slider == nullptr || value.type != Type::kNumber)
             return false;
         slider->setPageStep(value.number);
         return true;
     }},
    {"currentIndex"_L1,
     [](QWidget& widget, const SkinValue& value) {
         if (value.type != Type::kNumber)
             return false;
         // The pages or items must exist by now. A stacked widget ignores an index without a page,
         // and a combo box is left with no current item; both still count as set.
         if (auto* pages = As<QStackedWidget>(widget))
             pages->setCurrentIndex(value.number);
         else if (auto* combo = As<QComboBox>(widget))
             combo->setCurrentIndex(value.number);
         else
             return false;
         return true;
     }},
};

// Reads the four margins, changes one and writes them all back, as QLayout sets them together.
// From 9, 9, 9, 9 a leftMargin of 4 gives 4, 9, 9, 9. The other three are then fixed at the
// numbers read here and no longer follow the style's defaults.
bool SetMargin(QLayout& layout, const SkinValue& value, void (QMargins::*side)(int) noexcept)
{
    if (value.type != Type::kNumber)
        return false;
    QMargins margins = layout.contentsMargins();
    (margins.*side)(value.number);
    layout.setContentsMargins(margins);
    return true;
}

bool SetGridSpacing(QLayout& layout, const SkinValue& value, void (QGridLayout::*setter)(int))
{
    auto* grid = qobject_cast<QGridLayout*>(&layout);
    if (grid == nullptr || value.type != Type::kNumber)
        return false;
    (grid->*setter)(value.number);
    return true;
}

const Property<QLayout> kLayoutProperties[] = {
    {"spacing"_L1,
     [](QLayout& layout, const SkinValue& value) {
         if (value.type != Type::kNumber)
             return false;
         // On a grid this sets both directions, so it replaces a horizontalSpacing or
         // verticalSpacing that was set before it.
         layout.setSpacing(value.number);
         return true;
     }},
    {"horizontalSpacing"_L1,
     [](QLayout& layout, const SkinValue& value) {
         return SetGridSpacing(layout, value, &QGridLayout::setHorizontalSpacing);
     }},
    {"verticalSpacing"_L1,
     [](QLayout& layout, const SkinValue& value) {
         return SetGridSpacing(layout, value, &QGridLayout::setVerticalSpacing);
     }},
    {"leftMargin"_L1,
     [](QLayout& layout, const SkinValue& value) {
         return SetMargin(layout, value, &QMargins::setLeft);
     }},
    {"topMargin"_L1,
     [](QLayout& layout, const SkinValue& value) {
         return SetMargin(layout, value, &QMargins::setTop);
     }},
    {"rightMargin"_L1,
     [](QLayout& layout, const SkinValue& value) {
         return SetMargin(layout, value, &QMargins::setRight);
     }},
    {"bottomMargin"_L1,
     [](QLayout& layout, const SkinValue& value) {
         return SetMargin(layout, value, &QMargins::setBottom);
     }},
};

// Writes straight into the field of the traits that the caller passes; on a mismatch the field
// keeps its former content.
bool SetTraitString(const SkinValue& value, QString& field)
{
    if (value.type != Type::kString)
        return false;
    field = value.text;
    return true;
}

bool SetTraitFlag(const SkinValue& value, bool& field)
{
    if (value.type != Type::kBool)
        return false;
    field = value.flag;
    return true;
}

// The names on the left are those that skins use, and some differ from the fields they fill:
// accessibledesckey goes to accessible_description_key and virtualwnd to virtual_window. Nothing
// is shown or translated here, the traits just hold the values.
const Property<SkinTraits> kTraits[] = {
    {"role"_L1,
     [](SkinTraits& traits, const SkinValue& value) { return SetTraitString(value, traits.role); }},
    {"side"_L1,
     [](SkinTraits& traits, const SkinValue& value) { return SetTraitString(value, traits.side); }},
    {"glyph"_L1, [](SkinTraits& traits,
                    const SkinValue& value) { return SetTraitString(value, traits.glyph); }},
    {"langkey"_L1, [](SkinTraits& traits,
                      const SkinValue& value) { return SetTraitString(value, traits.langkey); }},
    {"langkeys"_L1,
     [](SkinTraits& traits, const SkinValue& value) {
         if (value.type != Type::kStringList)
             return false;
         traits.langkeys = value.strings;
         return true;
     }},
    {"accessiblekey"_L1,
     [](SkinTraits& traits, const SkinValue& value) {
         return SetTraitString(value, traits.accessible_key);
     }},
    {"accessibledesckey"_L1,
     [](SkinTraits& traits, const SkinValue& value) {
         return SetTraitString(value, traits.accessible_description_key);
     }},
    {"virtualwnd"_L1,
     [](SkinTraits& traits, const SkinValue& value) {
         return SetTraitString(value, traits.virtual_window);
     }},
    {"caption"_L1, [](SkinTraits& traits,
                      const SkinValue& value) { return SetTraitFlag(value, traits.caption); }},
    {"hidden"_L1,
     [](SkinTraits& traits, const SkinValue& value) { return SetTraitFlag(value, traits.hidden); }},
};

} // namespace

PropertyResult SetWidgetProperty(QWidget& widget, QStringView name, const SkinValue& value)
{
    return Set<QWidget>(kWidgetProperties, widget, name, value);
}

PropertyResult SetLayoutProperty(QLayout& layout, QStringView name, const SkinValue& value)
{
    return Set<QLayout>(kLayoutProperties, layout, name, value);
}

PropertyResult SetSkinTrait(SkinTraits& traits, QStringView name, const SkinValue& value)
{
    return Set<SkinTraits>(kTraits, traits, name, value);
}

// Reads the same table as SetSkinTrait, so the two cannot disagree about a name. It needs neither
// traits nor a value, which lets a caller tell a trait from a Qt property beforehand.
bool IsSkinTrait(QStringView name)
{
    for (const Property<SkinTraits>& trait : kTraits) {
        if (name == trait.name)
            return true;
    }
    return false;
}

} // namespace velmorant::ui
