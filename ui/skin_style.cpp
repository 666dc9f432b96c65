/*
 * Draws Qt's widgets in the skin's look on top of Fusion. When Qt polishes a widget, its role
 * decides the font, palette, margins and icon that Qt then carries by itself; at each paint the
 * drawing methods read the role again and pick colours by the widget's state. Shapes mostly go to
 * one box painter and pictures to one art object, both held by the style. The methods for sizes
 * and rectangles take their numbers from the same constants as the drawing, so the two have to be
 * changed together. What a method does not handle goes on to the proxy's base style.
 */
#include "ui/skin_style.h"

#include "ui/skin_art.h"
#include "ui/skin_box.h"
#include "ui/skin_colours.h"
#include "ui/skin_look.h"
#include "ui/skin_metrics.h"
#include "ui/skin_traits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

#include <algorithm>
#include <array>

namespace velmorant::ui {

namespace {

using namespace skin;

QString Role(const QWidget* widget)
{
    return SkinRole(widget);
}

bool Is(const QWidget* widget, QLatin1StringView role)
{
    return SkinRole(widget) == role;
}

// The skin's text of one of a widget's traits by the name a table gives it.
QString Trait(const QWidget* widget, QLatin1StringView name)
{
    const SkinTraits* traits = SkinTraits::Of(widget);
    // A widget without traits answers with an empty text, which matches no entry of kIconLooks, as
    // each value there is filled.
    if (traits == nullptr)
        return {};
    // Two names are told apart: "glyph", and anything else, which is answered with the role. A
    // table entry with a third property name would be compared with the role.
    return name == QLatin1StringView("glyph") ? traits->glyph : traits->role;
}

// Focus is drawn once the keyboard has moved it, so that clicks leave no ring behind.
bool HasKeyboardFocus(const QStyleOption& option)
{
    // Both flags are needed: the first says that this widget has the focus, the second that the
    // keyboard has been used to move it in this window.
    return (option.state & QStyle::State_HasFocus) &&
           (option.state & QStyle::State_KeyboardFocusChange);
}

const QLatin1StringView kCheckArt("check.svg");
const QLatin1StringView kOpenArt("chevron_down.svg");
const QLatin1StringView kClosedArt("chevron_right.svg");

// The tick of a checked menu item, in the item's text colour.
void DrawCheckMark(QPainter* painter, const QRectF& rect, const QColor& colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The corners are fractions of the rectangle, so the tick scales with it. In a 12 pixel square
    // at the origin they are (2.4, 6.6), (5.04, 9) and (9.6, 3.6): down to the low corner, then up
    // to the right.
    const QPointF points[] = {
        {rect.left() + rect.width() * 0.2, rect.top() + rect.height() * 0.55},
        {rect.left() + rect.width() * 0.42, rect.top() + rect.height() * 0.75},
        {rect.left() + rect.width() * 0.8, rect.top() + rect.height() * 0.3},
    };
    painter->drawPolyline(points, 3);
    painter->restore();
}

// The text look of a role: size and weight of its font, its letter spacing, its colour and the
// room kept around its text.
struct TextLook {
    QLatin1StringView role;
    TextSize size = TextSize::kBody;
    bool bold = false;
    qreal letter_spacing = 0;
    // An invalid colour, written {} in the table, leaves the widget's palette alone.
    QColor colour;
    // Null margins leave those the widget already has.
    QMargins margins;
};

// The position of an entry is also the index of its font in text_fonts_, which the constructor
// fills in this order. Entries may be added or moved freely as long as both loops run over this
// one table. Roles are matched as whole names, and a role without an entry keeps the inherited
// font and colour.
const std::array kTextLooks = {
    TextLook{QLatin1StringView("brand"), TextSize::kHeading, true, 3, kBrightText, {}},
    TextLook{QLatin1StringView("product"), TextSize::kBody, false, 2, kAccent, {0, 2, 0, 0}},
    TextLook{QLatin1StringView("dialog_title"), TextSize::kHeading, true, 1, kBrightText, {}},
    TextLook{QLatin1StringView("caption"), TextSize::kBody, false, 0, kCaptionText, {}},
    TextLook{QLatin1StringView("setting_label"), TextSize::kBody, false, 0, kSoftText, {}},
    TextLook{QLatin1StringView("value"), TextSize::kBody, true, 0, kAccent, {}},
    TextLook{QLatin1StringView("notice"), TextSize::kBody, false, 0, kNotice, {}},
    TextLook{QLatin1StringView("chip"), TextSize::kBody, true, 0, kAccent, {7, 2, 7, 2}},
    TextLook{QLatin1StringView("row_number"), TextSize::kBody, false, 0, kMutedText, {}},
    TextLook{QLatin1StringView("stage_value"), TextSize::kSmall, false, 0, kCaptionText, {}},
    TextLook{QLatin1StringView("message"), TextSize::kBody, false, 0, kSoftText, {}},
    TextLook{QLatin1StringView("osd_text"), TextSize::kDisplay, true, 1, kBrightText, {}},
    TextLook{QLatin1StringView("column_head"), TextSize::kBody, true, 1, kCaptionText, {}},
    TextLook{QLatin1StringView("event_key"), TextSize::kBody, false, 0, {}, {40, 0, 0, 0}},
    TextLook{QLatin1StringView("event_action"), TextSize::kBody, false, 0, kDimText, {26, 0, 0, 0}},
    TextLook{QLatin1StringView("event_delay"), TextSize::kBody, true, 0, kAccent, {}},
    TextLook{QLatin1StringView("accent"), TextSize::kBody, true, 1, kOnAccent, {}},
    TextLook{QLatin1StringView("outline"), TextSize::kBody, true, 0, kAccent, {}},
    TextLook{QLatin1StringView("tool"), TextSize::kBody, false, 0, {}, {}},
    TextLook{QLatin1StringView("hotspot"), TextSize::kBody, false, 0, kSoftText, {}},
    TextLook{QLatin1StringView("mode"), TextSize::kBody, false, 0, kDimText, {}},
    TextLook{QLatin1StringView("segment"), TextSize::kBody, false, 0, kDimText, {}},
    TextLook{QLatin1StringView("stage"), TextSize::kBody, true, 0, kDimText, {}},
    TextLook{QLatin1StringView("section"), TextSize::kBody, true, 1, kSectionText, {}},
    TextLook{QLatin1StringView("record"), TextSize::kBody, true, 0, {}, {}},
    TextLook{QLatin1StringView("recording"), TextSize::kBody, true, 0, kRecord, {}},
    TextLook{QLatin1StringView("value_edit"), TextSize::kBody, true, 0, kText, {}},
    TextLook{QLatin1StringView("key_capture"), TextSize::kBody, true, 0, kAccent, {}},
};

// Labels that show a picture of the skin in place of text.
struct ArtLook {
    QLatin1StringView role;
    QLatin1StringView file;
};

// Serves three places: ArtFiles lists these files, polish turns on the styled background for
// labels with these roles, and the PE_Widget case draws the picture. A new picture label therefore
// needs just an entry here.
const std::array kArtLooks = {
    ArtLook{QLatin1StringView("logo"), QLatin1StringView("logo.svg")},
    ArtLook{QLatin1StringView("mouse"), QLatin1StringView("mouse_top.svg")},
    ArtLook{QLatin1StringView("hotspot_lines"), QLatin1StringView("hotspot_lines.svg")},
    ArtLook{QLatin1StringView("warning_icon"), QLatin1StringView("warning.svg")},
};

// Panels whose drawn edge keeps their contents inside it.
struct FrameEdge {
    QLatin1StringView role;
    int width;
};

// The widths go with the edges that the PE_Widget case draws. The 2 of "highlight" equals
// kHighlightEdgeWidth; if the one changes without the other, contents cover the edge or stand off
// from it.
const std::array kFrameEdges = {
    FrameEdge{QLatin1StringView("dialog"), 1},      FrameEdge{QLatin1StringView("card"), 1},
    FrameEdge{QLatin1StringView("highlight"), 2},   FrameEdge{QLatin1StringView("osd"), 1},
    FrameEdge{QLatin1StringView("colour_show"), 1},
};

// Buttons' icons, by their role or their "glyph" property.
struct IconLook {
    // Either "role" or "glyph", the two names that Trait tells apart.
    QLatin1StringView property;
    QLatin1StringView value;
    QLatin1StringView file;
    // Width and height in pixels. For a button with the role "tool" polish sets the icon size
    // again afterwards, from kPushButton.
    int size;
};

const std::array kIconLooks = {
    IconLook{QLatin1StringView("role"), QLatin1StringView("caption_min"),
             QLatin1StringView("minimize.svg"), 16},
    IconLook{QLatin1StringView("role"), QLatin1StringView("caption_close"),
             QLatin1StringView("close.svg"), 16},
    IconLook{QLatin1StringView("glyph"), QLatin1StringView("add"), QLatin1StringView("add.svg"),
             14},
    IconLook{QLatin1StringView("glyph"), QLatin1StringView("rename"),
             QLatin1StringView("rename.svg"), 14},
    IconLook{QLatin1StringView("glyph"), QLatin1StringView("import"),
             QLatin1StringView("import.svg"), 14},
    IconLook{QLatin1StringView("glyph"), QLatin1StringView("export"),
             QLatin1StringView("export.svg"), 14},
    IconLook{QLatin1StringView("glyph"), QLatin1StringView("delete"),
             QLatin1StringView("delete.svg"), 14},
    IconLook{QLatin1StringView("glyph"), QLatin1StringView("reset"), QLatin1StringView("reset.svg"),
             14},
    IconLook{QLatin1StringView("glyph"), QLatin1StringView("macro"), QLatin1StringView("macro.svg"),
             14},
    IconLook{QLatin1StringView("glyph"), QLatin1StringView("external"),
             QLatin1StringView("external.svg"), 14},
};

// The room between a push button's edge and its text, by role.
QMargins ButtonPadding(const QWidget* widget)
{
    // Both the size of a button and the place of its label come from here. Each of the two callers
    // adds one more pixel per side for the drawn edge, so the margins given here must leave the
    // edge out.
    const QString role = Role(widget);
    if (role == QLatin1StringView("tool"))
        return kPushButton.tool_padding;
    if (role == QLatin1StringView("hotspot"))
        return kPushButton.hotspot_padding;
    if (role == QLatin1StringView("swatch") || role == QLatin1StringView("preset") ||
        role == QLatin1StringView("mode"))
        return {};
    if (role == QLatin1StringView("caption_min") || role == QLatin1StringView("caption_close"))
        return {0, 0, 0, 0};
    return kPushButton.padding;
}

// Without mnemonics, line breaks, tabs or length variants, which eliding treats apart.
bool IsPlainLabel(const QString& text)
{
    // Controls below 0x20 cover tabs and line breaks, and 0x9c parts the length variants of a
    // text. "Save" is plain; "&Save" is not, as a plain measurement would count the ampersand that
    // is not shown. An empty text counts as plain.
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u'&' || c.unicode() < 0x20 || c.unicode() == 0x9c;
    });
}

struct ButtonLook {
    Box box;
    QColor text;
};

// Chooses by role first and by state second, so the grey look of a disabled button further down is
// reached just by roles without a branch of their own. A disabled button can be neither hovered
// nor pressed here; with a role such as "accent" it keeps its resting box, and its text follows
// the palette's colour for the disabled state.
ButtonLook PushButtonLook(const QStyleOption& option, const QWidget* widget)
{
    const QString role = Role(widget);
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool hover = enabled && (option.state & QStyle::State_MouseOver);
    const bool pressed = enabled && (option.state & QStyle::State_Sunken);
    const QColor text = option.palette.color(QPalette::ButtonText);
    if (role == QLatin1StringView("accent")) {
        // Pressed is tested before hover, because a button held down usually lies under the
        // pointer as well and would otherwise look merely hovered.
        const QColor fill = pressed ? kAccentPressed : hover ? kAccentHover : kAccent;
        return {{fill, pressed ? kAccent : fill, kRadius.button}, text};
    }
    if (role == QLatin1StringView("outline"))
        return {{hover ? QBrush(AccentTint(0.12)) : QBrush(Qt::NoBrush), kAccent, kRadius.button},
                text};
    if (role == QLatin1StringView("caption_min") || role == QLatin1StringView("caption_close")) {
        const QColor hover_fill = role == QLatin1StringView("caption_min") ? kControl : kCloseHover;
        return {{hover ? QBrush(hover_fill) : QBrush(Qt::NoBrush), QColor(), kRadius.button}, text};
    }
    // The fill is the Button brush of the button's own palette, so code that wants a swatch to
    // show a colour has to put it there. Presets and the "colour_show" panel work the same way.
    if (role == QLatin1StringView("swatch"))
        return {{option.palette.button(), hover ? QColor(Qt::white) : kEdgeHover, kRadius.small},
                text};
    if (role == QLatin1StringView("preset"))
        return {{option.palette.button(), hover ? QColor(Qt::white) : kEdge, kRadius.preset}, text};
    if (role == QLatin1StringView("hotspot"))
        return {{hover ? kHotspotHover : kSunken, hover ? kAccent : kHotspotEdge, kRadius.button},
                hover ? QColor(Qt::white) : text};
    if (role == QLatin1StringView("mode")) {
        // The chosen one of a set of mode buttons carries the property "current".
        const bool current = widget != nullptr && widget->property("current").toBool();
        // The property is read at each paint, but changing a dynamic property does not repaint a
        // widget. Whoever moves "current" to another button has to update both buttons. Hover and
        // current share the accent edge and text; the tinted fill tells the chosen one.
        return {{current ? QBrush(AccentTint(0.18)) : QBrush(kSunken),
                 hover || current ? kAccent : kEdge, kRadius.button},
                hover || current ? kAccent : text};
    }
    // From here on the button has none of the roles above, as is the case for "tool" and for
    // buttons without a role. A disabled one gets a flat look before hover and pressed are
    // considered.
    if (!enabled)
        return {{kRaised, kEdge, kRadius.button}, text};
    return {{pressed ? kPressed
             : hover ? kControlHover
                     : kControl,
             hover ? kEdgeHover : kEdge, kRadius.button},
            text};
}

// The label leans away from a hotspot's own side: side "left" aligns it right, side "right" aligns
// it left. A hotspot with another side is centred like an ordinary button. DrawPushButtonLabel
// also uses the answer to decide how far a label may run into the padding.
Qt::Alignment PushButtonAlignment(const QWidget* widget)
{
    const QString role = Role(widget);
    if (role == QLatin1StringView("tool"))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (role == QLatin1StringView("hotspot")) {
        const QString side = SkinTraits::Of(widget)->side;
        if (side == QLatin1StringView("left"))
            return Qt::AlignRight | Qt::AlignVCenter;
        if (side == QLatin1StringView("right"))
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
    return Qt::AlignCenter;
}

// Options and check boxes that are drawn as buttons of their own: no indicator, or one inside.
bool IsButtonLike(const QWidget* widget)
{
    // Drawing, sizes and element rectangles all ask this one question. If a role were added in one
    // of them alone, Qt would reserve room for an indicator that is not drawn, or take clicks in
    // the wrong area.
    const QString role = Role(widget);
    return role == QLatin1StringView("segment") || role == QLatin1StringView("stage") ||
           role == QLatin1StringView("toggle") || role == QLatin1StringView("record");
}

QMargins ButtonLikePadding(const QString& role)
{
    if (role == QLatin1StringView("segment"))
        return kButtonLike.segment_padding;
    if (role == QLatin1StringView("stage"))
        return kButtonLike.stage_padding;
    if (role == QLatin1StringView("toggle"))
        return kButtonLike.toggle_padding;
    // Serves "record". Both callers have made sure through IsButtonLike that the role is one of
    // the four, so no other role gets here.
    return kButtonLike.record_padding;
}

// Sizes of check boxes, options and rows in pixels. sizeFromContents adds them to the room a
// widget asks for, while pixelMetric, subElementRect and DrawButtonLike use them to place the
// parts inside it; a number typed directly into one of these would pull them apart.
constexpr int kRecordDot = 10;
constexpr int kIndicator = 16;
constexpr int kSectionIndicator = 14;
constexpr int kLabelSpacing = 8;
constexpr int kSectionSpacing = 6;
constexpr int kRowHeight = 22;
constexpr int kRowIndent = 8;

// State_On stands for a checked button and is looked at before hover, so a checked one looks the
// same under the pointer. The last two returns serve "record", the one role left after the three
// tests.
ButtonLook ButtonLikeLook(const QStyleOption& option, const QString& role)
{
    const bool hover = option.state & QStyle::State_MouseOver;
    const bool on = option.state & QStyle::State_On;
    const QColor text = option.palette.color(QPalette::ButtonText);
    if (role == QLatin1StringView("segment")) {
        if (on)
            return {{AccentTint(0.14), kAccent, kRadius.button}, kAccent};
        return {{kSunken, hover ? kEdgeHover : kEdge, kRadius.button}, hover ? kText : text};
    }
    if (role == QLatin1StringView("stage")) {
        if (on)
            return {{kAccent, kAccent, kRadius.field}, kOnAccent};
        return {{kSunken, hover ? kEdgeHover : kEdge, kRadius.field}, text};
    }
    if (role == QLatin1StringView("toggle")) {
        if (on)
            return {{AccentTint(0.14), kAccent, kRadius.button}, kAccent};
        return {{kControl, kEdge, kRadius.button}, text};
    }
    if (on)
        return {{kRecordOn, kRecord, kRadius.button}, kRecordText};
    return {{kControl, kEdge, kRadius.button}, text};
}

// The frame around a combo box's list of items, shown while it is open.
bool IsComboPopup(const QWidget* widget)
{
    // The list of a combo box sits in a frame that is a window of its own with the combo box as
    // its parent, and this pair of facts identifies it. Null is accepted and gives false, so
    // callers can pass a parentWidget() unchecked.
    return widget != nullptr && widget->isWindow() &&
           qobject_cast<const QComboBox*>(widget->parentWidget()) != nullptr;
}

// Item views whose items are rows of the skin's height, with room at their left.
bool HasRows(const QWidget* widget)
{
    // The second test looks at the parent, because in a pop-up the view itself is a child of the
    // frame that IsComboPopup knows. Null gives false here too.
    return qobject_cast<const QListWidget*>(widget) != nullptr ||
           (widget != nullptr && IsComboPopup(widget->parentWidget()));
}

bool IsScrollAreaInside(const QWidget* widget)
{
    // Goes by the object's name alone, not by its class or role; renaming that object in a skin
    // would bring its filled background back.
    return widget != nullptr && widget->objectName() == QLatin1StringView("ms_1_ver_setting");
}

} // namespace

// Names each picture that the style can ask art_ for: the three fixed marks and those of the two
// tables. A picture drawn by a name from elsewhere has to be added to the first line by hand.
QStringList SkinStyle::ArtFiles()
{
    QStringList files = {kCheckArt, kOpenArt, kClosedArt};
    for (const ArtLook& look : kArtLooks)
        files.append(look.file);
    for (const IconLook& look : kIconLooks)
        files.append(look.file);
    return files;
}

// QProxyStyle takes ownership of the Fusion style passed to it and sends it whatever the overrides
// here leave over.
SkinStyle::SkinStyle(const QString& skin_folder, const QString& art_cache_folder)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))),
      art_(std::make_shared<SkinArt>(skin_folder, art_cache_folder)),
      boxes_(std::make_unique<BoxPainter>())
{
    // Made once, so that every widget of a role shares its font.
    for (const TextLook& look : kTextLooks)
        text_fonts_.push_back(SkinFont(look.size, look.bold, look.letter_spacing));
}

// Defined here, where BoxPainter is a complete type, as a unique_ptr needs when it destroys its
// object.
SkinStyle::~SkinStyle() = default;

void SkinStyle::DrawBox(QPainter* painter, const QRectF& rect, const Box& box) const
{
    boxes_->Draw(*painter, rect, box);
}

// Has no fill, so the widget drawn before it stays visible. Callers therefore draw the ring after
// the shape it surrounds, and pass that shape's radius so the corners run together.
void SkinStyle::DrawFocusRing(QPainter* painter, const QRectF& rect, qreal radius) const
{
    DrawBox(painter, rect, {Qt::NoBrush, kAccent, radius, kFocusRingWidth});
}

void SkinStyle::DrawArt(QPainter* painter, const QRectF& rect, const QString& file) const
{
    art_->Draw(*painter, rect, file);
}

void SkinStyle::polish(QWidget* widget)
{
    // The base goes first, so that the settings below have the last word. Qt polishes a widget
    // before it is first shown, so role and glyph must be in its traits by then. A role given
    // later changes what the drawing methods paint, but not the font, margins or icon set here.
    QProxyStyle::polish(widget);
    const QString role = Role(widget);
    // Popups, menus and tool tips are windows of their own, which inherit nothing.
    if (widget->isWindow() && !widget->testAttribute(Qt::WA_SetPalette))
        ApplySkinLook(*widget);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        // Without hover events on the viewport the rows would not be repainted as the pointer
        // moves, and the hover look in PE_PanelItemViewItem would lag behind.
        view->viewport()->setAttribute(Qt::WA_Hover);
        // Starts from the palette the view already has and changes single colours, so the
        // inherited rest stays. HighlightedText matters for selected rows, whose background is
        // just a faint accent tint and needs the accent colour as text.
        QPalette palette = view->palette();
        palette.setColor(QPalette::HighlightedText, kAccent);
        if (IsComboPopup(widget->parentWidget()))
            palette.setColor(QPalette::Base, kRaised);
        if (qobject_cast<QListWidget*>(widget) != nullptr)
            palette.setColor(QPalette::Text, kSoftText);
        view->setPalette(palette);
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            // Its frame is the rounded panel around the rows, with their room inside it.
            list->setFrameShape(QFrame::StyledPanel);
            // The rounded panel is painted by DrawShapedFrame beneath the viewport; a filled
            // viewport would lay a plain rectangle over it.
            list->viewport()->setAutoFillBackground(false);
        }
    }
    // QScrollArea::setWidget turns on background filling for the contents. It is turned off again
    // here, for viewport and contents alike, so that the panel behind the area shows through.
    // Contents are looked at just if they are already set when the area is polished.
    if (auto* area = qobject_cast<QScrollArea*>(widget)) {
        area->viewport()->setAutoFillBackground(false);
        if (area->widget() != nullptr)
            area->widget()->setAutoFillBackground(false);
    }
    if (IsScrollAreaInside(widget))
        widget->setAutoFillBackground(false);
    // The rest works by role or glyph. A glyph alone is reason enough to go on, since a button
    // without a role can still need its icon.
    if (role.isEmpty() && Trait(widget, QLatin1StringView("glyph")).isEmpty())
        return;

    // Runs by index rather than by entry, because the position also picks the font made for that
    // entry in the constructor.
    for (std::size_t index = 0; index < kTextLooks.size(); ++index) {
        const TextLook& look = kTextLooks[index];
        if (role != look.role)
            continue;
        widget->setFont(text_fonts_[index]);
        if (look.colour.isValid()) {
            // Disabled is left out of the groups, so a disabled widget keeps the palette's own
            // colour for that state. Three colour roles are set because labels, buttons and edits
            // each take their text from a different one.
            QPalette palette = widget->palette();
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                for (const QPalette::ColorRole colour_role :
                     {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                    palette.setColor(group, colour_role, look.colour);
            widget->setPalette(palette);
        }
        if (!look.margins.isNull())
            widget->setContentsMargins(look.margins);
    }
    // A QLabel is a QFrame as well and has to be ruled out by name; the margins of labels come
    // from kTextLooks. Other frames get the width of their drawn edge as margins, so that children
    // and layouts stay inside it.
    if (auto* frame = qobject_cast<QFrame*>(widget);
        frame != nullptr && qobject_cast<QLabel*>(widget) == nullptr) {
        for (const FrameEdge& edge : kFrameEdges)
            if (role == edge.role)
                frame->setContentsMargins(edge.width, edge.width, edge.width, edge.width);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        for (const IconLook& look : kIconLooks) {
            // The loop does not stop at a match. A button whose role and glyph both have an entry
            // ends up with the icon of the later one.
            if (Trait(widget, look.property) != look.value)
                continue;
            button->setIcon(art_->Icon(look.file));
            button->setIconSize(QSize(look.size, look.size));
        }
        // Comes after the loop, so the tool size wins over the one in the table and also holds for
        // a tool button whose icon was set elsewhere.
        if (role == QLatin1StringView("tool"))
            button->setIconSize(QSize(kPushButton.tool_icon, kPushButton.tool_icon));
    }
    // Decides who gets the styled background, the attribute that makes Qt ask for PE_Widget on a
    // widget. Labels need it just for a chip or a picture. Buttons and line edits are drawn
    // through elements of their own and are left out. Whatever else has a role or glyph gets it,
    // even when PE_Widget then finds nothing to draw for that role.
    const bool panel = qobject_cast<QLabel*>(widget) != nullptr
                           ? role == QLatin1StringView("chip") ||
                                 std::any_of(kArtLooks.begin(), kArtLooks.end(),
                                             [&](const ArtLook& a) { return a.role == role; })
                           : qobject_cast<QAbstractButton*>(widget) == nullptr &&
                                 qobject_cast<QLineEdit*>(widget) == nullptr;
    if (panel)
        widget->setAttribute(Qt::WA_StyledBackground);
}

// Within the switch, return means the element is finished, even when nothing was painted, and
// break hands it to the base style. A new case that ends in break after painting would have Fusion
// paint over it.
void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_Widget: {
        const QString role = Role(widget);
        const QRectF rect = option->rect;
        if (role == QLatin1StringView("titlebar")) {
            painter->fillRect(option->rect, kDeep);
            // QRect::bottom() is the last row inside the rectangle, top plus height minus one. For
            // a bar 36 pixels high at the top this line lies at y 35, within the bar.
            painter->fillRect(
                QRect(option->rect.left(), option->rect.bottom(), option->rect.width(), 1),
                kTitleEdge);
        } else if (role == QLatin1StringView("dialog")) {
            DrawBox(painter, rect, {Qt::NoBrush, kEdge, 0});
        } else if (role == QLatin1StringView("card")) {
            DrawBox(painter, rect, {kRaised, kCardEdge, kRadius.card});
        } else if (role == QLatin1StringView("highlight")) {
            DrawBox(painter, rect,
                    {AccentTint(0.35), kAccent, kRadius.highlight, kHighlightEdgeWidth});
        } else if (role == QLatin1StringView("osd")) {
            DrawBox(painter, rect, {kSurface, kAccent, kRadius.card});
        } else if (role == QLatin1StringView("colour_show")) {
            DrawBox(painter, rect, {option->palette.button(), kEdgeHover, kRadius.field});
        } else if (role == QLatin1StringView("chip")) {
            DrawBox(painter, rect, {AccentTint(0.10), AccentTint(0.45), kRadius.chip});
        } else if (role == QLatin1StringView("palette")) {
            // Seven stops at n / 6 spread the hue circle evenly from left to right: yellow at 1/6,
            // green at 2/6, and red at both ends to close the circle. The 6.0 is the number of
            // stops less one, so a stop more or less needs another divisor. The gradient runs in
            // the rectangle's own coordinates and stretches with it.
            QLinearGradient hues(rect.topLeft(), rect.topRight());
            const std::array<QColor, 7> stops = {Qt::red,  Qt::yellow,  Qt::green, Qt::cyan,
                                                 Qt::blue, Qt::magenta, Qt::red};
            for (std::size_t n = 0; n < stops.size(); ++n)
                hues.setColorAt(static_cast<qreal>(n) / 6.0, stops[n]);
            DrawBox(painter, rect, {hues, QColor(), kRadius.button});
        } else {
            // The remaining roles are looked up among the picture labels. The picture fills the
            // contents rectangle, so margins set on the label shrink it; a role without a picture
            // paints nothing.
            for (const ArtLook& look : kArtLooks)
                if (role == look.role)
                    DrawArt(painter, widget->contentsRect(), look.file);
        }
        return;
    }
    case PE_FrameFocusRect: {
        if (!HasKeyboardFocus(*option))
            return;
        // Item views ask for the current row; every other widget gets its whole outline.
        const bool row = qobject_cast<const QAbstractItemView*>(widget) != nullptr;
        // For a row the rectangle of the option is the one to outline, since the widget is the
        // whole view. Elsewhere Qt passes a smaller rectangle around the label, so the widget's
        // own is used; without a widget the option's has to do.
        DrawFocusRing(painter, row || widget == nullptr ? option->rect : widget->rect(),
                      row ? kRadius.small : kRadius.button);
        return;
    }
    case PE_PanelButtonCommand:
        DrawBox(painter, option->rect, PushButtonLook(*option, widget).box);
        return;
    case PE_PanelLineEdit: {
        // An edit without a frame, such as one inside another control, reports a line width of 0.
        // It gets a flat fill, as a rounded box with an edge would show up inside the control
        // around it.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            frame != nullptr && frame->lineWidth <= 0) {
            painter->fillRect(option->rect, option->palette.base());
            return;
        }
        // Plain focus counts here, not just keyboard focus as for the rings, so a click into the
        // field lights its edge too. A "key_capture" field also changes its fill.
        const bool focus = option->state & State_HasFocus;
        QBrush fill = option->palette.base();
        if (focus && Is(widget, QLatin1StringView("key_capture")))
            fill = kKeyCaptureFocus;
        DrawBox(painter, option->rect, {fill, focus ? kAccent : kEdge, kRadius.field});
        return;
    }
    case PE_FrameLineEdit:
        // The edge is already part of the box that PE_PanelLineEdit draws; the base would add a
        // second one.
        return;
    case PE_IndicatorRadioButton: {
        // Half a pixel inwards on each side, because a pen one pixel wide is centred on the
        // outline. The ring of an unchecked option then falls on whole pixels and stays within the
        // rectangle.
        const QRectF rect = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (option->state & State_On) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(kAccent);
            // A full disc in the accent colour with a smaller one in the surface colour on top. At
            // the 16 pixels of kIndicator the outer radius is 8 and the inner 4, which leaves a
            // ring 4 pixels thick. No pen is set, so the disc may use the full rectangle.
            painter->drawEllipse(QRectF(option->rect));
            painter->setBrush(kSurface);
            const QPointF centre = QRectF(option->rect).center();
            painter->drawEllipse(centre, kRadioDotRadius, kRadioDotRadius);
        } else {
            painter->setPen(kEdgeHover);
            painter->setBrush(kSunken);
            painter->drawEllipse(rect);
        }
        painter->restore();
        return;
    }
    case PE_IndicatorCheckBox: {
        const bool on = option->state & State_On;
        // A section's check box shows its state by a chevron, open or closed, in place of a box
        // with a tick.
        if (Is(widget, QLatin1StringView("section"))) {
            DrawArt(painter, option->rect, on ? kOpenArt : kClosedArt);
            return;
        }
        if (on) {
            DrawBox(painter, option->rect, {kAccent, kAccent, kRadius.small});
            DrawArt(painter, QRectF(option->rect).adjusted(1, 1, -1, -1), kCheckArt);
        } else {
            DrawBox(painter, option->rect, {kSunken, kEdgeHover, kRadius.small});
        }
        return;
    }
    case PE_PanelItemViewItem: {
        // This paints the background of an item and nothing else; its text and icon follow
        // separately. Selection is tested before hover, so a selected row does not change under
        // the pointer. Rows of a QListWidget get round corners and the accent bar, those of other
        // views a square fill with a slightly stronger tint.
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        if (item == nullptr)
            break;
        const bool list = qobject_cast<const QListWidget*>(widget) != nullptr;
        if (item->state & State_Selected) {
            DrawBox(painter, option->rect,
                    {AccentTint(list ? 0.16 : 0.2), QColor(), list ? kRadius.small : 0.0});
            if (list)
                painter->fillRect(QRect(option->rect.left(), option->rect.top(), kSelectedRowMark,
                                        option->rect.height()),
                                  kAccent);
        } else if (item->state & State_MouseOver) {
            DrawBox(painter, option->rect, {kControl, QColor(), list ? kRadius.small : 0.0});
        }
        return;
    }
    case PE_PanelMenu:
    case PE_FrameMenu:
        DrawBox(painter, option->rect, {kRaised, kEdge, 0});
        return;
    case PE_PanelTipLabel:
        DrawBox(painter, option->rect, {kRaised, kEdge, 0});
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// The helpers report whether the element is finished. False sends it to the base style, so a
// helper must return false before it paints anything, and true also when it leaves the element
// blank on purpose.
void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    bool drawn = false;
    switch (element) {
    case CE_ShapedFrame:
        drawn = DrawShapedFrame(*option, painter, widget);
        break;
    case CE_PushButtonBevel: {
        const ButtonLook look = PushButtonLook(*option, widget);
        DrawBox(painter, option->rect, look.box);
        // Drawn after the box, with the radius of the box just used, as that radius differs
        // between the roles.
        if (HasKeyboardFocus(*option))
            DrawFocusRing(painter, option->rect, look.box.radius);
        drawn = true;
        break;
    }
    case CE_PushButtonLabel:
        drawn = DrawPushButtonLabel(*option, painter, widget);
        break;
    case CE_RadioButton:
    case CE_CheckBox:
        drawn = DrawButtonLike(*option, painter, widget);
        break;
    case CE_CheckBoxLabel:
    case CE_RadioButtonLabel:
        drawn = DrawSectionLabel(element, *option, painter, widget);
        break;
    case CE_ProgressBar:
        drawn = DrawProgressBar(*option, painter);
        break;
    case CE_MenuItem:
        drawn = DrawMenuItem(*option, painter);
        break;
    case CE_MenuEmptyArea:
        // Nothing is painted, so the panel that PE_PanelMenu drew stays visible; true keeps the
        // base from filling the area.
        drawn = true;
        break;
    default:
        break;
    }
    if (!drawn)
        QProxyStyle::drawControl(element, option, painter, widget);
}

// The frames of lists, text edits and combo pop-ups; roles and scroll areas draw none.
bool SkinStyle::DrawShapedFrame(const QStyleOption& option, QPainter* painter,
                                const QWidget* widget) const
{
    // The class is tested before the role further down, so a list or text edit with a role still
    // gets its frame.
    if (qobject_cast<const QListWidget*>(widget) != nullptr) {
        DrawBox(painter, option.rect, {option.palette.base(), kCardEdge, kRadius.button});
        return true;
    }
    if (qobject_cast<const QTextEdit*>(widget) != nullptr) {
        DrawBox(painter, option.rect,
                {option.palette.base(), option.state & State_HasFocus ? kAccent : kEdge,
                 kRadius.field});
        return true;
    }
    if (IsComboPopup(widget)) {
        DrawBox(painter, option.rect, {kRaised, kEdge, 0});
        return true;
    }
    // True without any painting means that there shall be no frame: PE_Widget has drawn the panels
    // with a role, scroll areas have none, and the view in a combo pop-up is already framed by its
    // parent. For other frames the answer is false, and Fusion draws them.
    return !Role(widget).isEmpty() || qobject_cast<const QScrollArea*>(widget) != nullptr ||
           IsComboPopup(widget ? widget->parentWidget() : nullptr);
}

bool SkinStyle::DrawPushButtonLabel(const QStyleOption& option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    if (button == nullptr)
        return false;
    const ButtonLook look = PushButtonLook(option, widget);
    // Takes off exactly what sizeFromContents added for a push button. A button at its preferred
    // size thus has contents just as large as its label.
    const QRect contents = option.rect.marginsRemoved(ButtonPadding(widget) + QMargins(1, 1, 1, 1));
    const Qt::Alignment alignment = PushButtonAlignment(widget);
    painter->save();
    painter->setPen(look.text);
    const QFontMetrics metrics(painter->font());
    const bool has_icon = !button->icon.isNull();
    const int icon_width = has_icon ? button->iconSize.width() : 0;
    const int gap = has_icon && !button->text.isEmpty() ? kPushButton.icon_gap : 0;
    // A label may run into the padding, as a centred one sized by rounding does; beyond that,
    // too long a text loses its end, never its start, whatever side it is aligned to.
    const int start = alignment & Qt::AlignHCenter ? option.rect.left() + kPushButton.min_edge
                                                   : contents.left();
    // QRect::right() is the last pixel inside, so one is added to get the edge. From here on
    // positions and widths can be added and subtracted plainly.
    const int end = option.rect.right() + 1 - kPushButton.min_edge;
    const int room = std::max(0, end - start - icon_width - gap);
    // Eliding lays the text out once more: a plain label well inside its room stays as it is (a
    // pixel short of the room, so that the rounding of its width decides nothing).
    QString text = button->text;
    int text_width = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    // Texts that are not plain go through elidedText whatever their width, since their measured
    // width counts characters that are not shown as such.
    if (text_width >= room || !IsPlainLabel(text)) {
        text = metrics.elidedText(button->text, Qt::ElideRight, room, Qt::TextShowMnemonic);
        text_width = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    }
    const int total = icon_width + gap + text_width;
    int x = contents.left();
    if (alignment & Qt::AlignHCenter)
        x = contents.left() + (contents.width() - total) / 2;
    else if (alignment & Qt::AlignRight)
        x = contents.right() + 1 - total;
    // In the example above the text of 80 gets x 10, one pixel into the padding, and stays there.
    // The inner std::max keeps the upper bound from falling below start when icon and text are
    // wider than the button, as std::clamp requires ordered bounds; the label then begins at start
    // and runs over at its end.
    x = std::clamp(x, start, std::max(start, end - total));
    if (has_icon) {
        const QIcon::Mode mode = option.state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
        const int icon_top = contents.top() + (contents.height() - button->iconSize.height()) / 2;
        const QRect icon_rect(x, icon_top, button->iconSize.width(), button->iconSize.height());
        button->icon.paint(painter, icon_rect, Qt::AlignCenter, mode);
    }
    // The rectangle is one pixel wider than the measured text, so that the rounding of its width
    // cannot cut the last glyph.
    if (text_width > 0)
        painter->drawText(
            QRect(x + icon_width + gap, contents.top(), text_width + 1, contents.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text);
    painter->restore();
    return true;
}

bool SkinStyle::DrawButtonLike(const QStyleOption& option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    // Ordinary check boxes and options leave here with false. The base then draws them from an
    // indicator and a label, which come back to this style as PE_Indicator elements and as labels.
    if (button == nullptr || !IsButtonLike(widget))
        return false;
    const QString role = Role(widget);
    const ButtonLook look = ButtonLikeLook(option, role);
    DrawBox(painter, option.rect, look.box);
    QRect contents = option.rect.marginsRemoved(ButtonLikePadding(role) + QMargins(1, 1, 1, 1));
    painter->save();
    if (role == QLatin1StringView("record")) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(kRecord);
        // Halving by 2.0 keeps half pixels: in contents 19 high the dot of 10 starts 4.5 below the
        // top, which antialiasing can show. A whole number would push the dot off the middle.
        painter->drawEllipse(QRectF(contents.left(),
                                    contents.top() + (contents.height() - kRecordDot) / 2.0,
                                    kRecordDot, kRecordDot));
        // Moves the text past the dot and its gap, 18 pixels, the same sum that sizeFromContents
        // adds to the width of this role.
        contents.setLeft(contents.left() + kRecordDot + kLabelSpacing);
    }
    painter->setPen(look.text);
    painter->drawText(contents, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                      button->text);
    painter->restore();
    if (HasKeyboardFocus(option))
        DrawFocusRing(painter, option.rect, look.box.radius);
    return true;
}

// A collapsible section's title brightens under the pointer and while open.
bool SkinStyle::DrawSectionLabel(ControlElement element, const QStyleOption& option,
                                 QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    if (button == nullptr || !Is(widget, QLatin1StringView("section")))
        return false;
    // The option is const and shared with the caller, so a copy carries the changed colour. The
    // base takes the label's colour from WindowText and still does the layout, icon and mnemonic
    // itself. Hover goes before open, so an open section brightens as well.
    QStyleOptionButton copy = *button;
    const bool hover = option.state & State_MouseOver;
    const bool on = option.state & State_On;
    copy.palette.setColor(QPalette::WindowText, hover ? QColor(Qt::white)
                                                : on  ? kText
                                                      : kSectionText);
    QProxyStyle::drawControl(element, &copy, painter, widget);
    return true;
}

bool SkinStyle::DrawProgressBar(const QStyleOption& option, QPainter* painter) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(&option);
    if (bar == nullptr)
        return false;
    DrawBox(painter, option.rect, {kEdge, QColor(), kRadius.small});
    // Worked out in 64 bits, as the distance between a far negative minimum and a large maximum
    // does not fit an int. A span of 0, Qt's sign for a busy bar, draws the empty trough and no
    // more.
    const qint64 span = qint64(bar->maximum) - bar->minimum;
    // Qt sets the progress of a reset bar to one below the minimum; this test keeps it from giving
    // a negative width. With a range of 0 to 200 and a progress of 50 the share is 0.25, so a bar
    // 120 pixels wide is filled for 30. The share is capped at 1, so the fill cannot leave the
    // trough.
    if (span > 0 && bar->progress > bar->minimum) {
        const qreal share = qreal(bar->progress - bar->minimum) / qreal(span);
        QRectF chunk = option.rect;
        chunk.setWidth(chunk.width() * std::min<qreal>(share, 1.0));
        DrawBox(painter, chunk, {kAccent, QColor(), kRadius.small});
    }
    return true;
}

bool SkinStyle::DrawMenuItem(const QStyleOption& option, QPainter* painter) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option);
    if (item == nullptr)
        return false;
    const QRect& rect = option.rect;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // One pixel high, in the middle of the 9 pixels that sizeFromContents gives a separator.
        painter->fillRect(QRect(rect.left() + kMenu.separator_inset, rect.center().y(),
                                rect.width() - 2 * kMenu.separator_inset, 1),
                          kEdge);
        return true;
    }
    // A disabled item can still be the current one while the keys move through a menu. It gets no
    // highlight then, and its text stays muted.
    const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
    if (selected)
        DrawBox(painter, rect, {AccentTint(0.16), QColor(), kRadius.small});
    QColor text = selected ? kAccent : option.palette.color(QPalette::Text);
    if (!(item->state & State_Enabled))
        text = kMutedText;
    painter->save();
    painter->setPen(text);
    // One checkable item is enough to shift the labels of the whole menu, so that they stay in one
    // column: text begins at 12 + 17 = 29 pixels instead of 12.
    const int check_column = item->menuHasCheckableItems ? kMenu.check_column : 0;
    const QRect contents = rect.adjusted(kMenu.text_left + check_column, kMenu.text_vertical,
                                         -kMenu.text_right, -kMenu.text_vertical);
    QString label = item->text;
    QString shortcut;
    // Qt passes the label and the shortcut in one text with a tab between them. The shortcut is
    // copied out before truncate cuts it off the label. It is drawn at the right without mnemonic
    // handling, so an ampersand in it stays visible.
    if (const qsizetype tab = label.indexOf(u'\t'); tab >= 0) {
        shortcut = label.mid(tab + 1);
        label.truncate(tab);
    }
    painter->drawText(contents, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, label);
    if (!shortcut.isEmpty())
        painter->drawText(contents, Qt::AlignRight | Qt::AlignVCenter, shortcut);
    const int mark_top = rect.center().y() - kMenu.mark / 2;
    if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked)
        DrawCheckMark(painter,
                      QRectF(rect.left() + kMenu.check_left, mark_top, kMenu.mark, kMenu.mark),
                      text);
    // The chevron of a closed section doubles as the submenu arrow. It spans from 18 to 6 pixels
    // before the right end, inside the 22 that the text leaves free, so label and shortcut do not
    // touch it.
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
        DrawArt(painter,
                QRectF(rect.right() - kMenu.submenu_mark_right, mark_top, kMenu.mark, kMenu.mark),
                kClosedArt);
    painter->restore();
    return true;
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const
{
    switch (control) {
    case CC_Slider: {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        // Just horizontal sliders are drawn here; a vertical one goes to the base with all its
        // parts.
        if (slider == nullptr || slider->orientation != Qt::Horizontal)
            break;
        const QRect groove = subControlRect(CC_Slider, option, SC_SliderGroove, widget);
        const QRect handle = subControlRect(CC_Slider, option, SC_SliderHandle, widget);
        const QRectF track(groove.left(), groove.center().y() - kSlider.track_lift, groove.width(),
                           kSlider.track_height);
        DrawBox(painter, track, {kEdge, QColor(), kRadius.track});
        QRectF filled = track;
        // The filled part ends under the middle of the knob, which is painted afterwards and hides
        // the seam. Drawing the knob earlier would let both tracks run across it.
        filled.setRight(handle.center().x());
        DrawBox(painter, filled, {kAccent, QColor(), kRadius.track});
        // The slider counts as hovered over its whole width, so the active part is checked too;
        // the knob lights up just when the pointer is on it.
        const bool hover = (option->state & State_MouseOver) &&
                           (option->activeSubControls & SC_SliderHandle);
        QRectF knob(0, 0, kSlider.knob, kSlider.knob);
        knob.moveCenter(QRectF(handle).center());
        DrawBox(painter, knob, {hover ? kAccent : kBrightText, kAccent, kSlider.knob / 2.0});
        // The ring stands 3 pixels off the knob. Its radius grows by the same 3, from 7 to 10,
        // which keeps it a circle around the same centre.
        if (HasKeyboardFocus(*option))
            DrawFocusRing(painter, knob.adjusted(-3, -3, 3, 3), kSlider.knob / 2.0 + 3);
        return;
    }
    case CC_ComboBox: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (combo == nullptr)
            break;
        const bool hover = option->state & State_MouseOver;
        DrawBox(painter, option->rect,
                {option->palette.base(), hover ? kEdgeHover : kEdge, kRadius.field});
        if (HasKeyboardFocus(*option))
            DrawFocusRing(painter, option->rect, kRadius.field);
        // Asks subControlRect for the arrow's place, so the mark stays in the area that opens the
        // list. The text of the current item is not drawn here; Qt asks for it as a separate
        // label.
        const QRect arrow = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        QRectF mark(0, 0, kCombo.mark, kCombo.mark);
        mark.moveCenter(QRectF(arrow).center());
        DrawArt(painter, mark, kOpenArt);
        return;
    }
    case CC_ScrollBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (bar == nullptr)
            break;
        const QRect handle = subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, widget);
        const bool hover = (option->state & State_MouseOver) &&
                           (option->activeSubControls & SC_ScrollBarSlider);
        // The handle is the one part painted, without groove or arrows, so the background shows
        // through beside it. When there is nothing to scroll, minimum and maximum are equal and
        // the bar stays blank.
        if (bar->maximum > bar->minimum)
            DrawBox(painter, handle, {hover ? kAccent : kScrollHandle, QColor(), kRadius.track});
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Places the parts of combo boxes and scroll bars. Qt uses these rectangles for mouse hits as well
// as for drawing, so a change here moves both what is seen and what reacts.
QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl sub_control, const QWidget* widget) const
{
    switch (control) {
    case CC_ComboBox: {
        constexpr int kDropDown = kCombo.drop_down;
        const QRect rect = option->rect;
        switch (sub_control) {
        case SC_ComboBoxArrow:
            // For a box from x 0 to 99 the arrow begins at 99 + 1 - 20 = 80. The edit field below
            // ends at the same line, as it gives up the same 20 pixels at its right.
            return QRect(rect.right() + 1 - kDropDown, rect.top(), kDropDown, rect.height());
        case SC_ComboBoxEditField:
            return rect.adjusted(kCombo.text_left, kCombo.text_vertical, -kDropDown,
                                 -kCombo.text_vertical);
        case SC_ComboBoxFrame:
            return rect;
        case SC_ComboBoxListBoxPopup:
            return rect;
        default:
            break;
        }
        break;
    }
    case CC_ScrollBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (bar == nullptr)
            break;
        const bool vertical = bar->orientation == Qt::Vertical;
        const int inset = kScrollBar.groove_inset;
        // The groove keeps 4 pixels off both ends of the bar and one pixel off one long side, so
        // of an extent of 6 the handle takes 5.
        const QRect groove = vertical ? option->rect.adjusted(0, inset, -1, -inset)
                                      : option->rect.adjusted(inset, 0, -inset, -1);
        const int length = vertical ? groove.height() : groove.width();
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        int handle_length = length;
        // The handle takes the share of the groove that one page has in the whole contents. With a
        // groove of 200, a range of 300 and a page of 100 it is 200 * 100 / 400 = 50 long. With a
        // range of 3900 it would be 5 and is raised to 24. An empty range gives a handle as long
        // as the groove.
        if (range > 0)
            handle_length = std::max(kScrollBar.min_handle,
                                     int(qint64(length) * bar->pageStep / (range + bar->pageStep)));
        // Comes after the minimum length, because a very short bar can have a groove below 24
        // pixels; the handle must not stick out, and the room left for it to move must not be
        // negative.
        handle_length = std::min(handle_length, length);
        // The handle's start moves within the length it does not fill itself. In the example with
        // 50 of 200, a position of 150 out of 300 lands at 75 of the remaining 150.
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                  length - handle_length, bar->upsideDown);
        const QRect handle =
            vertical ? QRect(groove.left(), groove.top() + start, groove.width(), handle_length)
                     : QRect(groove.left() + start, groove.top(), handle_length, groove.height());
        switch (sub_control) {
        case SC_ScrollBarGroove:
            return groove;
        case SC_ScrollBarSlider:
            return handle;
        case SC_ScrollBarAddLine:
        case SC_ScrollBarSubLine:
            // The empty rectangles leave no arrow buttons to click, and the groove takes their
            // room.
            return {};
        // The two page areas are what the handle leaves of the groove before and after it, where a
        // click scrolls by a page. With the handle of 50 at 75 there are 75 pixels before and 75
        // after, 200 in total. Both are derived from the handle, so no gap or overlap can arise.
        case SC_ScrollBarSubPage:
            return vertical ? QRect(groove.left(), groove.top(), groove.width(), start)
                            : QRect(groove.left(), groove.top(), start, groove.height());
        case SC_ScrollBarAddPage:
            return vertical ? QRect(groove.left(), handle.bottom() + 1, groove.width(),
                                    groove.bottom() - handle.bottom())
                            : QRect(handle.right() + 1, groove.top(),
                                    groove.right() - handle.right(), groove.height());
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QProxyStyle::subControlRect(control, option, sub_control, widget);
}

QRect SkinStyle::subElementRect(SubElement element, const QStyleOption* option,
                                const QWidget* widget) const
{
    switch (element) {
    case SE_RadioButtonIndicator:
    case SE_CheckBoxIndicator:
        // An empty indicator, since these roles draw their whole face as a button in
        // DrawButtonLike.
        if (IsButtonLike(widget))
            return {};
        break;
    case SE_RadioButtonContents:
    case SE_CheckBoxContents:
    case SE_RadioButtonClickRect:
    case SE_CheckBoxClickRect:
    case SE_RadioButtonFocusRect:
    case SE_CheckBoxFocusRect:
        // The whole widget counts as contents and as the area to click, so a click on the padding
        // or the record dot works as well as one on the text.
        if (IsButtonLike(widget))
            return option->rect;
        break;
    case SE_ItemViewItemText:
        // Shifts the start of the text by the same 8 pixels that sizeFromContents adds to the
        // row's width. Without that addition long entries would lose their end.
        if (HasRows(widget))
            return QProxyStyle::subElementRect(element, option, widget)
                .adjusted(kRowIndent, 0, 0, 0);
        break;
    case SE_LineEditContents:
        // The mirror of the CT_LineEdit case, which adds these amounts on both sides. Text begins
        // 6 pixels from the edge.
        return option->rect.adjusted(kEdit.text_horizontal, kEdit.text_vertical,
                                     -kEdit.text_horizontal, -kEdit.text_vertical);
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

// Turns the size of the contents into the size of the whole widget. Most cases here do not ask the
// base, so its own minimum sizes do not apply to them, and whatever the drawing needs has to be
// added here in full.
QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const
{
    switch (type) {
    case CT_PushButton: {
        // A plain button around a label of 40 by 16 becomes 62 by 24: 10 and 3 of padding per
        // side, and one pixel more per side for the edge.
        const QMargins padding = ButtonPadding(widget) + QMargins(1, 1, 1, 1);
        return size.grownBy(padding);
    }
    case CT_RadioButton:
    case CT_CheckBox: {
        const QString role = Role(widget);
        if (IsButtonLike(widget)) {
            QSize inner = size;
            // The dot is added before the padding. A text of 40 by 12 grows to 58 by 12 with dot
            // and gap, then to 84 by 22. The height is at least that of the dot.
            if (role == QLatin1StringView("record"))
                inner = QSize(size.width() + kRecordDot + kLabelSpacing,
                              std::max(size.height(), kRecordDot));
            return inner.grownBy(ButtonLikePadding(role) + QMargins(1, 1, 1, 1));
        }
        const bool section = role == QLatin1StringView("section");
        const int indicator = section ? kSectionIndicator : kIndicator;
        const int spacing = section ? kSectionSpacing : kLabelSpacing;
        // A text of 60 by 14 gives 84 by 16 for an ordinary check box and 80 by 18 for a section,
        // whose last 4 pixels are extra height. Without a text the gap is dropped too, so a bare
        // check box is as wide as its indicator.
        return QSize(size.width() + indicator + (size.width() > 0 ? spacing : 0),
                     std::max(size.height(), indicator) + (section ? 4 : 0));
    }
    case CT_ItemViewItem: {
        QSize item = QProxyStyle::sizeFromContents(type, option, size, widget);
        // The base works out the width from icon and text; the height is replaced, so rows stay
        // evenly high whatever their contents.
        if (HasRows(widget))
            item = QSize(item.width() + kRowIndent, kRowHeight);
        return item;
    }
    case CT_ComboBox:
        // A text of 50 by 14 gives 88 by 26: 18 pixels of room and 20 for the arrow in width, and
        // the least height of 20 plus 6.
        return QSize(size.width() + kCombo.extra_width + kCombo.drop_down,
                     std::max(size.height(), kCombo.min_height) + kCombo.extra_height);
    case CT_LineEdit:
        return QSize(size.width() + 2 * kEdit.text_horizontal,
                     size.height() + 2 * kEdit.text_vertical);
    case CT_MenuItem: {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item != nullptr && item->menuItemType == QStyleOptionMenuItem::Separator)
            return QSize(size.width(), kMenu.separator_height);
        const int text_height = item != nullptr ? QFontMetrics(item->font).height() : size.height();
        const int check_column = item != nullptr && item->menuHasCheckableItems ? kMenu.check_column
                                                                                : 0;
        // The extra width of 34 equals the 12 and 22 that DrawMenuItem keeps free left and right
        // of the text, and the extra height of 8 equals its 4 above and below. These have to
        // change together. An item of 80 by 16 becomes 114 by 24 when its font is no taller than
        // that, and 131 wide in a menu with checkable items.
        return QSize(size.width() + kMenu.extra_width + check_column,
                     std::max(size.height(), text_height) + kMenu.extra_height);
    }
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const
{
    switch (metric) {
    // The frame width is what Qt keeps free between a widget's border and its viewport. For a list
    // it holds the rounded panel and some room around the rows; for a scroll area it is 0,
    // matching DrawShapedFrame, which draws no frame there.
    case PM_DefaultFrameWidth:
        if (qobject_cast<const QListWidget*>(widget) != nullptr)
            return kEdit.list_frame;
        if (qobject_cast<const QLineEdit*>(widget) != nullptr ||
            qobject_cast<const QTextEdit*>(widget) != nullptr)
            return 1;
        if (qobject_cast<const QScrollArea*>(widget) != nullptr)
            return 0;
        break;
    case PM_ScrollBarExtent:
        return kScrollBar.extent;
    case PM_ScrollBarSliderMin:
        return kScrollBar.min_handle;
    // One number for length and thickness, so the handle that Qt computes is as large as the knob
    // drawn centred on it, and dragging works over the knob's full face.
    case PM_SliderLength:
    case PM_SliderThickness:
    case PM_SliderControlThickness:
        return kSlider.knob;
    // Has to give the same sizes that sizeFromContents reserves for check boxes and options, or
    // the label would be cut or stand off from its end.
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return Is(widget, QLatin1StringView("section")) ? kSectionIndicator : kIndicator;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return Is(widget, QLatin1StringView("section")) ? kSectionSpacing : kLabelSpacing;
    case PM_MenuPanelWidth:
        return kMenu.panel_width;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return kMenu.margin;
    case PM_ToolTipLabelFrameWidth:
        return kEdit.tool_tip_frame;
    case PM_ButtonIconSize:
        return kPushButton.icon;
    // A pressed button's label stays in place; the change of its colours is the sign of the press.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

// Two of Qt's choices of behaviour are fixed. With the first hint at 0 a combo box opens its list
// as a drop-down beside the box, not as a menu laid over it. With the second at 0 a menu taller
// than the screen is split into columns and does not scroll.
int SkinStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* return_data) const
{
    switch (hint) {
    case SH_ComboBox_Popup:
        return 0;
    case SH_Menu_Scrollable:
        return 0;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, return_data);
}

} // namespace velmorant::ui
