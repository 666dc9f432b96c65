/*
 * Walks the tokens of a UI file once, front to back, and makes the real widgets, layouts and
 * spacers as their elements come up. Reader recurses along the nesting: a widget reads its
 * properties, children and layout, a layout its items, and an item a widget, a layout or a spacer
 * again. The methods share one token reader, so each must leave it at the end of the element it
 * was called for. Errors stay in that reader: callers stop once HasError is true, and ReadFile
 * then deletes the half-built tree.
 */
#include "ui/skin_builder.h"

#include "ui/logging.h"
#include "ui/resource_manager.h"
#include "ui/skin_enums.h"
#include "ui/skin_look.h"
#include "ui/skin_properties.h"
#include "ui/skin_tokens.h"
#include "ui/skin_traits.h"
#include "ui/skin_value.h"
#include "ui/skin_widget_classes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLatin1StringView>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

namespace velmorant::ui {

namespace {

using namespace Qt::StringLiterals;

struct NamedValue {
    QString name;
    SkinValue value;
};

// Where an item of a grid goes; box layouts take their items in order.
struct Cell {
    int row = 0;
    int column = 0;
    int row_span = 1;
    int column_span = 1;
};

// Makes an empty layout that has no parent yet. ReadLayoutItem relies on getting only a grid or a
// kind of QBoxLayout from here, so another sort of layout needs a branch there too.
std::unique_ptr<QLayout> MakeLayout(QStringView class_name)
{
    if (class_name == "QVBoxLayout"_L1)
        return std::make_unique<QVBoxLayout>();
    if (class_name == "QHBoxLayout"_L1)
        return std::make_unique<QHBoxLayout>();
    if (class_name == "QGridLayout"_L1)
        return std::make_unique<QGridLayout>();
    return nullptr;
}

// A widget made inside another without a layout: pages of a page container, the contents of a
// scroll area, or a child placed by its own geometry.
void AddToContainer(QWidget& container, QWidget& child)
{
    // Other parents need no call: the child was given its parent in MakeWidget. Pages are added in
    // file order, which is what a currentIndex counts by.
    if (auto* pages = qobject_cast<QStackedWidget*>(&container))
        pages->addWidget(&child);
    else if (auto* area = qobject_cast<QScrollArea*>(&container))
        area->setWidget(&child);
}

// Good for one file only, since nothing resets top_ or the declared bases. The resource manager,
// the file name and the tokens are held by reference and must outlive it.
class Reader {
public:
    Reader(const ResourceManager& resources, const QString& file_name, SkinTokens& tokens)
        : resources_(resources), file_name_(file_name), xml_(tokens)
    {}

    QWidget* ReadFile(QWidget* parent, Qt::WindowFlags flags);

private:
    // Whether a widget goes into its parent as a page or contents, or its caller places it (in a
    // layout, or as the top widget).
    enum class Placement { kIntoContainer, kByCaller };
    QWidget* ReadWidget(QWidget* parent, Placement placement);
    QWidget* MakeWidget(QStringView class_name, const QString& name, QWidget* parent);
    QString DeclaredBase(const QString& class_name);
    void ReadWidgetProperty(QWidget& widget, std::optional<SkinValue>& current_index);
    void ReadComboItem(QWidget& widget);
    bool ReadLayout(QLayout& layout, QWidget& owner);
    std::unique_ptr<QLayout> ReadNestedLayout(QWidget& owner);
    bool ReadLayoutItem(QLayout& layout, QWidget& owner);
    std::unique_ptr<QSpacerItem> ReadSpacer();
    std::optional<NamedValue> ReadProperty();
    std::optional<Cell> ReadCell();
    void Skip(QStringView where);
    void Warn(const QString& what) const;

    const ResourceManager& resources_;
    const QString& file_name_;
    SkinTokens& xml_;
    // The Qt classes that the file's own classes extend, read when first needed.
    std::optional<QHash<QString, QString>> declared_bases_;
    QWidget* top_parent_ = nullptr;
    Qt::WindowFlags top_flags_;
    QWidget* top_ = nullptr;
};

void Reader::Warn(const QString& what) const
{
    qCWarning(velmorantUi, "skin file %ls, line %lld: %ls", qUtf16Printable(file_name_),
              static_cast<long long>(xml_.Line()), qUtf16Printable(what));
}

// What the builder does not know is left out with a warning, but read, so that a file with it
// is still checked for being well formed.
void Reader::Skip(QStringView where)
{
    // Warned first: once the element is skipped, the reader no longer stands at it.
    Warn(u"<%1> in %2 is not known; left out"_s.arg(xml_.Name(), where));
    xml_.SkipCurrentElement();
}

QWidget* Reader::ReadFile(QWidget* parent, Qt::WindowFlags flags)
{
    top_parent_ = parent;
    top_flags_ = flags;
    if (!xml_.ReadNextStartElement() || xml_.Name() != "ui"_L1) {
        // An error the tokens already carry is kept, as it says more than this one; only a
        // readable file with another root gets the message below.
        if (!xml_.HasError())
            xml_.RaiseError(u"the file is no UI file"_s);
        return nullptr;
    }
    while (xml_.ReadNextStartElement()) {
        if (xml_.Name() == "widget"_L1 && top_ == nullptr) {
            if (ReadWidget(nullptr, Placement::kByCaller) == nullptr)
                break;
        } else if (xml_.Name() == "class"_L1 || xml_.Name() == "customwidgets"_L1 ||
                   xml_.Name() == "resources"_L1 || xml_.Name() == "connections"_L1) {
            // The form's class name and Qt Designer's lists: our classes come from the resource
            // manager, and skins have no resources or connections.
            xml_.SkipCurrentElement();
        } else {
            Skip(u"the file");
        }
    }
    if (!xml_.HasError() && top_ == nullptr)
        xml_.RaiseError(u"the file has no widget"_s);
    // An error can also come after the top widget is complete, say in the class lists that follow
    // it, and still costs the whole tree. Deleting top_ takes its descendants with it, so the
    // methods below free no widgets themselves.
    if (xml_.HasError()) {
        delete top_;
        return nullptr;
    }
    return top_;
}

QWidget* Reader::MakeWidget(QStringView class_name, const QString& name, QWidget* parent)
{
    // Registered classes are asked first, so one may carry the name of a Qt class and be used in
    // its place. ReadWidget uses the result unchecked, so a factory has to give back a widget.
    if (const ResourceManager::WidgetFactory* factory =
            resources_.FindWidgetClass(class_name.toString()))
        return (*factory)(parent);
    if (QWidget* widget = MakeQtWidget(class_name, parent))
        return widget;
    // Only one step is followed: a base that MakeQtWidget does not know is not looked up in turn,
    // and the plain widget below is used.
    const QString base = DeclaredBase(class_name.toString());
    if (QWidget* widget = MakeQtWidget(base, parent)) {
        Warn(u"widget %1 has the class %2, which is not known; its base %3 stands in"_s.arg(
            name, class_name, base));
        return widget;
    }
    Warn(u"widget %1 has the class %2, which is not known; a plain widget stands in"_s.arg(
        name, class_name));
    return new QWidget(parent);
}

// Qt Designer lists the file's own classes with their bases after the widgets, in
// <customwidgets>; a second reader finds them there only when a class is not known.
QString Reader::DeclaredBase(const QString& class_name)
{
    if (!declared_bases_) {
        declared_bases_.emplace();
        SkinTokens declarations = xml_.FromStart();
        QString declared_class;
        // Visits elements at all depths: ReadNextStartElement gives false at the end of an
        // element, which here only means to carry on one level up.
        while (!declarations.AtEnd()) {
            if (!declarations.ReadNextStartElement())
                continue;
            // A class name is held until the extends element after it completes the pair: class
            // MeterBar, then extends QFrame, stores MeterBar with QFrame. The form's own class
            // element is picked up as well, but the next class replaces it.
            if (declarations.Name() == "class"_L1)
                declared_class = declarations.ReadElementText().trimmed();
            else if (declarations.Name() == "extends"_L1)
                declared_bases_->insert(declared_class, declarations.ReadElementText().trimmed());
        }
    }
    return declared_bases_->value(class_name);
}

// Returns null only for an error in the tokens; an unknown class still gives a widget. The widget
// is not freed on an error, as it already belongs to its parent or is top_.
QWidget* Reader::ReadWidget(QWidget* parent, Placement placement)
{
    const QString name = xml_.Attribute("name"_L1);
    QWidget* widget = MakeWidget(xml_.Attribute("class"_L1), name, parent);
    widget->setObjectName(name);
    // Placed while still empty: a scroll area measures what it is given, and what comes after
    // would only undo that.
    if (placement == Placement::kIntoContainer)
        AddToContainer(*parent, *widget);
    // True once per file, for the widget ReadFile asks for. It was made without a parent, so the
    // real one and the window flags are set here, before there are children. A window also gets
    // the skin's palette and font now, and the widgets made inside it inherit them.
    if (top_ == nullptr) {
        top_ = widget;
        if (widget->parentWidget() != top_parent_ || widget->windowFlags() != top_flags_)
            widget->setParent(top_parent_, top_flags_);
        if (widget->isWindow())
            ApplySkinLook(*widget);
    }
    // Qt applies a page or item index only once the pages or items exist.
    std::optional<SkinValue> current_index;
    // The error test matters because the calls for properties, combo items and the layout are not
    // checked one by one; it stops the loop after one of them fails.
    while (!xml_.HasError() && xml_.ReadNextStartElement()) {
        if (xml_.Name() == "property"_L1) {
            ReadWidgetProperty(*widget, current_index);
        } else if (xml_.Name() == "widget"_L1) {
            if (ReadWidget(widget, Placement::kIntoContainer) == nullptr)
                break;
        } else if (xml_.Name() == "layout"_L1 && widget->layout() == nullptr) {
            std::unique_ptr<QLayout> layout = MakeLayout(xml_.Attribute("class"_L1));
            if (!layout) {
                Warn(u"widget %1 has a layout of a class that is not known; left out"_s.arg(name));
                xml_.SkipCurrentElement();
                continue;
            }
            layout->setObjectName(xml_.Attribute("name"_L1));
            QLayout* const laid_out = layout.release();
            // Handed to the widget before its items are read, so that the layout has an owner if
            // reading stops halfway.
            widget->setLayout(laid_out);
            ReadLayout(*laid_out, *widget);
        } else if (xml_.Name() == "item"_L1 && qobject_cast<QComboBox*>(widget) != nullptr) {
            ReadComboItem(*widget);
        } else {
            Skip(u"widget "_s + name);
        }
    }
    if (xml_.HasError())
        return nullptr;
    // Hidden before its layout takes it, so that nothing measures what the first frame lacks.
    if (const SkinTraits* traits = SkinTraits::Of(widget); traits != nullptr && traits->hidden)
        widget->hide();
    // Adding the first page or item makes it current, so this must come after the loop: with
    // currentIndex 2 in front of three pages, there would have been no page 2 to select when the
    // property was read.
    if (current_index &&
        SetWidgetProperty(*widget, u"currentIndex", *current_index) != PropertyResult::kSet)
        Warn(u"widget %1 takes no currentIndex"_s.arg(name));
    return widget;
}

void Reader::ReadWidgetProperty(QWidget& widget, std::optional<SkinValue>& current_index)
{
    std::optional<NamedValue> property = ReadProperty();
    if (!property)
        return;
    const QString& name = property->name;
    if (name == "currentIndex"_L1) {
        current_index = std::move(property->value);
        return;
    }
    PropertyResult result = PropertyResult::kSet;
    // Trait names are tested first and so do not reach the widget's own setters. Of the top
    // widget's geometry only the size is used: 200, 100, 640, 480 makes it 640 by 480 and leaves
    // its position alone.
    if (IsSkinTrait(name)) {
        result = SetSkinTrait(SkinTraits::On(widget), name, property->value);
    } else if (name == "geometry"_L1 && &widget == top_ &&
               property->value.type == SkinValue::Type::kRect) {
        // Where a window appears is the window's business; the file gives its size.
        widget.resize(property->value.rect.size());
    } else {
        result = SetWidgetProperty(widget, name, property->value);
    }
    if (result == PropertyResult::kUnknown)
        Warn(u"widget %1 (%2) has the property %3, which is not known; left out"_s.arg(
            widget.objectName(), QLatin1StringView(widget.metaObject()->className()), name));
    else if (result == PropertyResult::kNotFitting)
        Warn(u"widget %1 (%2) takes no such value of the property %3; left out"_s.arg(
            widget.objectName(), QLatin1StringView(widget.metaObject()->className()), name));
}

void Reader::ReadComboItem(QWidget& widget)
{
    // Stays empty if the item has no text, and the item is added all the same, so the indexes of
    // those after it still match the file.
    QString text;
    while (xml_.ReadNextStartElement()) {
        std::optional<NamedValue> property = xml_.Name() == "property"_L1 ? ReadProperty()
                                                                          : std::nullopt;
        if (xml_.HasError())
            return;
        if (property && property->name == "text"_L1 &&
            property->value.type == SkinValue::Type::kString)
            text = property->value.text;
        else if (property)
            Warn(u"an item of %1 has the property %2, which is not known; left out"_s.arg(
                widget.objectName(), property->name));
        else
            Skip(u"an item of "_s + widget.objectName());
    }
    qobject_cast<QComboBox*>(&widget)->addItem(text);
}

// Fills a layout from its element. Widgets in it, at any depth of nested layouts, become children
// of owner, because a layout is no widget and cannot be their parent.
bool Reader::ReadLayout(QLayout& layout, QWidget& owner)
{
    while (!xml_.HasError() && xml_.ReadNextStartElement()) {
        if (xml_.Name() == "property"_L1) {
            const std::optional<NamedValue> property = ReadProperty();
            if (!property)
                break;
            const PropertyResult result = SetLayoutProperty(layout, property->name,
                                                            property->value);
            if (result != PropertyResult::kSet)
                Warn(u"layout %1 takes no property %2 of that value; left out"_s.arg(
                    layout.objectName(), property->name));
        } else if (xml_.Name() == "item"_L1) {
            ReadLayoutItem(layout, owner);
        } else {
            Skip(u"layout "_s + layout.objectName());
        }
    }
    return !xml_.HasError();
}

// The layout is returned filled but without a parent, for the caller to add. Null has two
// meanings, told apart by HasError: an error, or an unknown class that was skipped and lets the
// rest go on.
std::unique_ptr<QLayout> Reader::ReadNestedLayout(QWidget& owner)
{
    std::unique_ptr<QLayout> layout = MakeLayout(xml_.Attribute("class"_L1));
    if (!layout) {
        Warn(u"a layout of a class that is not known; left out"_s);
        xml_.SkipCurrentElement();
        return nullptr;
    }
    layout->setObjectName(xml_.Attribute("name"_L1));
    if (!ReadLayout(*layout, owner))
        return nullptr;
    return layout;
}

std::optional<Cell> Reader::ReadCell()
{
    Cell cell;
    // Ties each attribute name to its field, and fields without an attribute keep their defaults:
    // a row of 1 and a colspan of 3 give row 1, column 0, one row high and three columns wide.
    const std::pair<QLatin1StringView, int*> numbers[] = {
        {"row"_L1, &cell.row},
        {"column"_L1, &cell.column},
        {"rowspan"_L1, &cell.row_span},
        {"colspan"_L1, &cell.column_span},
    };
    for (const auto& [attribute, value] : xml_.Attributes()) {
        bool known = false;
        for (const auto& [name, number] : numbers) {
            if (attribute != name)
                continue;
            bool ok = false;
            *number = value.toInt(&ok);
            if (!ok) {
                xml_.RaiseError(u"%1 is not a whole number"_s.arg(name));
                return std::nullopt;
            }
            known = true;
        }
        if (!known)
            Warn(u"an item has the attribute %1, which is not known; left out"_s.arg(attribute));
    }
    return cell;
}

bool Reader::ReadLayoutItem(QLayout& layout, QWidget& owner)
{
    // Read first, while the item is still the current element. A box layout does not use the cell,
    // but a bad number fails the file there as well.
    const std::optional<Cell> cell = ReadCell();
    if (!cell)
        return false;
    // Exactly one of these is set, since MakeLayout makes nothing but grids and boxes; the
    // branches below use box unchecked on that ground.
    auto* const grid = qobject_cast<QGridLayout*>(&layout);
    auto* const box = qobject_cast<QBoxLayout*>(&layout);
    while (xml_.ReadNextStartElement()) {
        if (xml_.Name() == "widget"_L1) {
            QWidget* widget = ReadWidget(&owner, Placement::kByCaller);
            if (widget == nullptr)
                return false;
            if (grid != nullptr)
                grid->addWidget(widget, cell->row, cell->column, cell->row_span, cell->column_span);
            else
                box->addWidget(widget);
        } else if (xml_.Name() == "layout"_L1) {
            std::unique_ptr<QLayout> nested = ReadNestedLayout(owner);
            if (xml_.HasError())
                return false;
            if (!nested)
                continue;
            if (grid != nullptr)
                grid->addLayout(nested.release(), cell->row, cell->column, cell->row_span,
                                cell->column_span);
            else
                box->addLayout(nested.release());
        } else if (xml_.Name() == "spacer"_L1) {
            std::unique_ptr<QSpacerItem> spacer = ReadSpacer();
            if (!spacer)
                return false;
            if (grid != nullptr)
                grid->addItem(spacer.release(), cell->row, cell->column, cell->row_span,
                              cell->column_span);
            else
                box->addItem(spacer.release());
        } else {
            Skip(u"an item of layout "_s + layout.objectName());
        }
    }
    return !xml_.HasError();
}

std::unique_ptr<QSpacerItem> Reader::ReadSpacer()
{
    const QString name = xml_.Attribute("name"_L1);
    // These stand if the file leaves them out: a spacer without properties is 0 by 0 and expands
    // sideways. A vertical one with a size hint of 20 by 40 becomes 20 wide with policy Minimum
    // and 40 high with Expanding.
    Qt::Orientation orientation = Qt::Horizontal;
    QSizePolicy::Policy size_type = QSizePolicy::Expanding;
    QSize size(0, 0);
    while (xml_.ReadNextStartElement()) {
        if (xml_.Name() != "property"_L1) {
            Skip(u"spacer "_s + name);
            continue;
        }
        const std::optional<NamedValue> property = ReadProperty();
        if (!property)
            return nullptr;
        const SkinValue& value = property->value;
        std::optional<Qt::Orientation> read_orientation;
        std::optional<QSizePolicy::Policy> read_size_type;
        // The lookup is assigned inside the condition, so a name it does not know falls through to
        // the warning and the value held so far stays.
        if (property->name == "orientation"_L1 && (read_orientation = SkinOrientation(value.text)))
            orientation = *read_orientation;
        else if (property->name == "sizeType"_L1 && (read_size_type = SkinSizePolicy(value.text)))
            size_type = *read_size_type;
        else if (property->name == "sizeHint"_L1 && value.type == SkinValue::Type::kSize)
            size = value.size;
        else
            Warn(u"spacer %1 takes no property %2 of that value; left out"_s.arg(name,
                                                                                 property->name));
    }
    if (xml_.HasError())
        return nullptr;
    // The policy named is the spacer's along its orientation; across it, it takes what is there.
    return orientation == Qt::Horizontal
               ? std::make_unique<QSpacerItem>(size.width(), size.height(), size_type,
                                               QSizePolicy::Minimum)
               : std::make_unique<QSpacerItem>(size.width(), size.height(), QSizePolicy::Minimum,
                                               size_type);
}

std::optional<NamedValue> Reader::ReadProperty()
{
    NamedValue property{xml_.Attribute("name"_L1), {}};
    if (!xml_.ReadNextStartElement()) {
        if (!xml_.HasError())
            xml_.RaiseError(u"the property %1 has no value"_s.arg(property.name));
        return std::nullopt;
    }
    std::optional<SkinValue> value = ReadSkinValue(xml_);
    if (!value)
        return std::nullopt;
    // This step should find the end of the property, which also leaves the reader where the
    // caller's loop can go on; another element here is an error.
    if (xml_.ReadNextStartElement())
        xml_.RaiseError(u"the property %1 has more than one value"_s.arg(property.name));
    if (xml_.HasError())
        return std::nullopt;
    property.value = std::move(*value);
    return property;
}

} // namespace

SkinBuilder::SkinBuilder(const ResourceManager& resources, QString file_name)
    : resources_(resources), file_name_(std::move(file_name))
{}

QWidget* SkinBuilder::Build(SkinTokens& tokens, QWidget* parent, Qt::WindowFlags flags)
{
    // A new Reader for each call, as one cannot be used twice. It starts where the tokens stand,
    // which has to be before the root element.
    Reader reader(resources_, file_name_, tokens);
    QWidget* top = reader.ReadFile(parent, flags);
    // ReadFile gives null only with an error in the tokens, so there is a message to copy; a
    // success clears an earlier one.
    error_ = top == nullptr ? tokens.ErrorString() : QString();
    return top;
}

} // namespace velmorant::ui
