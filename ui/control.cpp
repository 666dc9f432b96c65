/*
 * Ties one Qt widget of a skin to the window that handles it: the widget's signals and events
 * become named notifications, and calls on the control become changes of the widget. The
 * constructor settles the widget's kind once, connects the signals that kind reports and takes
 * over the skin's texts and keys. Notifications leave through Send, which passes them to the
 * window. Calls that could set off a connected signal raise silent_ around the change, then send a
 * notification themselves if the caller asked for one. The window is held by a guarded pointer, so
 * once it is gone nothing more is sent or translated.
 */
#include "ui/control.h"

#include "ui/background_image.h"
#include "ui/logging.h"
#include "ui/resource_manager.h"
#include "ui/skin_loader.h"
#include "ui/skin_traits.h"
#include "ui/timer_source.h"
#include "ui/window.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>

namespace velmorant::ui {

namespace {

// Looked up by name in the widget's meta-object, so a class that declares this property takes part
// without being named here.
const char kSelectedColourProperty[] = "selectedColour";
// Combo items in language-text mode keep their key here and show its text, or the skin's own
// text when the language lacks the key.
constexpr int kItemKeyRole = Qt::UserRole + 1;
// Filled only by the constructor, for the items whose keys come from the skin.
constexpr int kItemFallbackRole = Qt::UserRole + 2;

// The order of the tests matters: radio buttons and check boxes are abstract buttons too, so they
// must be recognised before the general button test.
Control::Kind KindOf(QWidget& widget)
{
    using Kind = Control::Kind;
    if (qobject_cast<QRadioButton*>(&widget))
        return Kind::kOption;
    if (qobject_cast<QCheckBox*>(&widget))
        return Kind::kCheckBox;
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        if (!button->isCheckable())
            return Kind::kButton;
        // Either kind of exclusiveness makes an option: a checkable tool button in an exclusive
        // QButtonGroup is one, the same button on its own is a check box. The kind is not worked
        // out again, so the group has to be set up before the control is made.
        const bool exclusive = button->autoExclusive() ||
                               (button->group() != nullptr && button->group()->exclusive());
        return exclusive ? Kind::kOption : Kind::kCheckBox;
    }
    if (qobject_cast<QLabel*>(&widget))
        return Kind::kLabel;
    if (qobject_cast<QLineEdit*>(&widget))
        return Kind::kEdit;
    // A scroll bar is an abstract slider as well; leaving it out makes it kOther, so scrolling
    // sends no "valuechanged".
    if (qobject_cast<QAbstractSlider*>(&widget) && !qobject_cast<QScrollBar*>(&widget))
        return Kind::kSlider;
    if (qobject_cast<QProgressBar*>(&widget))
        return Kind::kProgress;
    if (qobject_cast<QComboBox*>(&widget))
        return Kind::kCombo;
    if (qobject_cast<QListWidget*>(&widget))
        return Kind::kList;
    if (qobject_cast<QTabWidget*>(&widget))
        return Kind::kTabs;
    if (qobject_cast<QStackedWidget*>(&widget))
        return Kind::kPages;
    return Kind::kOther;
}

// Goes by the widget's class and not by Kind, because a group box has a title but counts as
// kOther. A combo gives an empty string, since its texts belong to its items.
QString DisplayedText(QWidget& widget)
{
    if (auto* label = qobject_cast<QLabel*>(&widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        return edit->text();
    if (auto* group = qobject_cast<QGroupBox*>(&widget))
        return group->title();
    return {};
}

// Page containers: the current page, or -1 when the current page was hidden to show none.
int CurrentPage(QWidget& widget)
{
    QWidget* page = nullptr;
    int index = -1;
    if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
        page = tabs->currentWidget();
        index = tabs->currentIndex();
    } else if (auto* pages = qobject_cast<QStackedWidget*>(&widget)) {
        page = pages->currentWidget();
        index = pages->currentIndex();
    }
    // isHidden() reads the page's own flag, not whether it is on screen, so the current page of a
    // window that is not shown yet still counts.
    return page == nullptr || page->isHidden() ? -1 : index;
}

} // namespace

// The widget becomes the QObject parent, which both ends the control together with its widget and
// lets Of find it again.
Control::Control(Window& window, QWidget& widget)
    : QObject(&widget), window_(&window), widget_(widget), kind_(KindOf(widget))
{
    // Has to be read before any key is applied, because ShowText overwrites what the widget
    // displays.
    text_ = DisplayedText(widget);
    // Kept apart from the sheet in use, so that each colour change builds on the skin's own sheet
    // and not on the result of the last change.
    own_style_sheet_ = widget.styleSheet();
    widget.installEventFilter(this);
    Connect();
    const SkinTraits* traits = SkinTraits::Of(&widget);
    if (traits == nullptr)
        return;
    // The skin's own text stays as what its key shows when the language lacks that key.
    skin_key_ = traits->langkey;
    // text_ must hold the key before the mode is switched on, since switching looks it up at once.
    // A label with the text "Open" and the key "file_open" ends with skin_fallback_ "Open" and
    // text_ "file_open", and shows "Open" only when the lookup comes back empty.
    if (!skin_key_.isEmpty()) {
        skin_fallback_ = text_;
        text_ = skin_key_;
        SetLanguageTextMode(true);
    }
    const QStringList& item_keys = traits->langkeys;
    if (auto* combo = qobject_cast<QComboBox*>(&widget); combo != nullptr && !item_keys.isEmpty()) {
        // Stops at the shorter of the two lists. Both roles are stored before the mode is switched
        // on, because the first lookup may replace the item texts that serve as fallback.
        for (int i = 0; i < combo->count() && i < item_keys.size(); ++i) {
            combo->setItemData(i, combo->itemText(i), kItemFallbackRole);
            combo->setItemData(i, item_keys[i], kItemKeyRole);
        }
        SetLanguageTextMode(true);
    }
}

Control::~Control()
{
    // The timer callbacks hold a plain pointer to this control, so none may outlive it. The test
    // covers a window that was destroyed first.
    if (window_)
        window_->timers().StopAll(this);
}

// Searches direct children only; a deeper search would return the control of some nested widget
// for a container that has none itself. A null widget is allowed, which ItemControl relies on.
Control* Control::Of(const QWidget* widget)
{
    return widget == nullptr ? nullptr
                             : widget->findChild<Control*>(QString(), Qt::FindDirectChildrenOnly);
}

QString Control::Name() const
{
    return widget_.objectName();
}

Control* Control::FindChild(QStringView name) const
{
    // Searches the whole tree below this widget. Several widgets may share the name and some may
    // have no control, so the first one that has a control wins.
    const QList<QWidget*> widgets = widget_.findChildren<QWidget*>(name.toString());
    for (QWidget* widget : widgets) {
        if (Control* control = Of(widget))
            return control;
    }
    qCWarning(velmorantUi, "control %ls has no control %ls", qUtf16Printable(Name()),
              qUtf16Printable(name.toString()));
    return nullptr;
}

// Connects just the signals that the widget's kind reports. Where Qt offers a signal that setters
// do not raise, such as clicked or textEdited, that one is used and needs no silent_ test; the
// others have to check the flag.
void Control::Connect()
{
    switch (kind_) {
    case Kind::kButton:
        connect(qobject_cast<QAbstractButton*>(&widget_), &QAbstractButton::clicked, this,
                [this] { Send(QStringLiteral("click")); });
        break;
    case Kind::kCheckBox:
        connect(qobject_cast<QAbstractButton*>(&widget_), &QAbstractButton::clicked, this,
                [this](bool checked) { Send(QStringLiteral("checkclick"), checked ? 1 : 0); });
        break;
    case Kind::kOption:
        // toggled comes only when the state changes, so clicking the option already selected sends
        // nothing. Selecting one option also unticks another, whose control has a silent_ of its
        // own; the test for checked keeps that one quiet.
        connect(qobject_cast<QAbstractButton*>(&widget_), &QAbstractButton::toggled, this,
                [this](bool checked) {
                    if (checked && !silent_)
                        Send(QStringLiteral("selectchanged"), 1);
                });
        break;
    case Kind::kEdit: {
        auto* edit = qobject_cast<QLineEdit*>(&widget_);
        // textEdited is raised by the user's editing and not by setText, so SetText causes no
        // "textchanged".
        connect(edit, &QLineEdit::textEdited, this,
                [this] { Send(QStringLiteral("textchanged")); });
        connect(edit, &QLineEdit::returnPressed, this, [this] { Send(QStringLiteral("return")); });
        break;
    }
    case Kind::kSlider:
        // A negative value wraps on its way into the unsigned wparam: -5 arrives as a huge number
        // and is -5 again once the receiver casts it back to int.
        connect(qobject_cast<QAbstractSlider*>(&widget_), &QAbstractSlider::valueChanged, this,
                [this](int value) {
                    if (!silent_)
                        Send(QStringLiteral("valuechanged"), static_cast<std::uintptr_t>(value));
                });
        break;
    case Kind::kCombo: {
        auto* combo = qobject_cast<QComboBox*>(&widget_);
        previous_index_ = combo->currentIndex();
        // When the user goes from item 0 to item 2, wparam is 2 and lparam is 0. The stored index
        // moves on even while silent_ is set, so the next pick by the user starts from the item
        // that was really current.
        connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
            const int previous = std::exchange(previous_index_, index);
            if (!silent_)
                Send(QStringLiteral("itemselect"), static_cast<std::uintptr_t>(index), previous);
        });
        break;
    }
    case Kind::kList: {
        auto* list = qobject_cast<QListWidget*>(&widget_);
        previous_index_ = list->currentRow();
        // Works as for a combo, with the current row as the index; -1 stands for no current row.
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
            const int previous = std::exchange(previous_index_, row);
            if (!silent_)
                Send(QStringLiteral("itemselect"), static_cast<std::uintptr_t>(row), previous);
        });
        break;
    }
    // Tab and page containers land here too: a page changed by the user is not reported, only one
    // changed through Select with a notification asked for.
    default:
        break;
    }
    // The widget's class is not known here, so the notify signal is found through the meta-object
    // and joined to a slot found the same way. A property without such a signal can still be set
    // and read, but its changes by the user are not reported.
    const QMetaObject* meta = widget_.metaObject();
    const int property = meta->indexOfProperty(kSelectedColourProperty);
    if (property >= 0 && meta->property(property).hasNotifySignal()) {
        // The slot is looked up by its signature as text. Renaming it or giving it parameters
        // without changing this string would make the connection fail at run time, not at compile
        // time.
        const QMetaMethod slot =
            metaObject()->method(metaObject()->indexOfSlot("OnSelectedColourChanged()"));
        connect(&widget_, meta->property(property).notifySignal(), this, slot);
    }
}

// Takes no arguments, so it fits a notify signal of whatever signature; the colour is read back
// from the property instead.
void Control::OnSelectedColourChanged()
{
    if (!silent_)
        Send(QStringLiteral("colorchanged"), SelectedColour());
}

// The virtual window is looked up anew for each notification, so a widget moved to another
// container reports the one it lies in now. Without a window the notification is dropped.
void Control::Send(const QString& type, std::uintptr_t wparam, std::intptr_t lparam)
{
    if (window_)
        window_->DeliverNotification({type, this, wparam, lparam, VirtualWindowName()});
}

QString Control::VirtualWindowName() const
{
    // Starts at the widget itself and climbs, so the nearest container with a virtual window wins.
    // The top-level widget's own traits are still looked at before the loop ends there.
    for (const QWidget* widget = &widget_; widget != nullptr; widget = widget->parentWidget()) {
        if (const SkinTraits* traits = SkinTraits::Of(widget);
            traits != nullptr && !traits->virtual_window.isEmpty())
            return traits->virtual_window;
        // A dialog's parent is another window, whose containers route nothing of ours.
        if (widget->isWindow())
            break;
    }
    return {};
}

// Sees the widget's events before the widget does, so a notification sent here goes ahead of the
// widget's own reaction. Returning false lets the widget handle the event as usual; true swallows
// it.
bool Control::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &widget_)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        Send(QStringLiteral("mouseenter"));
        break;
    case QEvent::Leave:
        Send(QStringLiteral("mouseleave"));
        break;
    case QEvent::FocusIn:
        Send(QStringLiteral("setfocus"));
        break;
    case QEvent::FocusOut:
        Send(QStringLiteral("killfocus"));
        break;
    case QEvent::KeyPress: {
        // Enter presses a button as Space does; Qt does so only for a dialog's default button.
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QAbstractButton*>(&widget_);
        if (button != nullptr && key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // click() raises the clicked signal, so the notification comes from the handler made
            // in Connect and is not sent here as well. Returning true keeps the key from the
            // button and its parents, which could act on it a second time.
            button->click();
            return true;
        }
        break;
    }
    case QEvent::ContextMenu: {
        // Qt hands an unused right click on to the parents; only the control under it tells.
        auto* menu_event = static_cast<QContextMenuEvent*>(event);
        // childAt gives the deepest child, which may be a part without a control, so its parents
        // below this widget are tried as well. If one of them has a control, that one has the
        // event to report.
        for (QWidget* child = widget_.childAt(menu_event->pos());
             child != nullptr && child != &widget_; child = child->parentWidget()) {
            if (Of(child) != nullptr)
                return false;
        }
        // The screen point as a window message packs it: x in the low 16 bits, y above.
        const QPoint point = menu_event->globalPos();
        // The point (300, 200) packs to 200 * 65536 + 300 = 13107500. Masking matters for screens
        // left of or above the main one: an x of -10 becomes 65526 and does not spill into the
        // half of y. The receiver has to read each half as a signed 16-bit number.
        const std::intptr_t packed = (static_cast<std::intptr_t>(point.y() & 0xFFFF) << 16) |
                                     static_cast<std::intptr_t>(point.x() & 0xFFFF);
        Send(QStringLiteral("menu"), 0, packed);
        break;
    }
    case QEvent::Paint:
        // Painted here, before the widget paints itself on top of it.
        if (!background_pixmap_.isNull()) {
            QPainter painter(&widget_);
            painter.drawPixmap(background_destination_.value_or(widget_.rect()),
                               background_pixmap_);
        }
        break;
    default:
        break;
    }
    return false;
}

// Keeps the text as given and leaves it to ShowText whether it is shown directly or looked up as a
// key. For a combo only text_ changes, as its items carry their own texts.
void Control::SetText(const QString& text)
{
    text_ = text;
    ShowText();
}

QString Control::Text() const
{
    // What the user types never reaches text_, so an edit has to be asked directly.
    if (auto* edit = qobject_cast<QLineEdit*>(&widget_))
        return edit->text();
    return text_;
}

void Control::SetLanguageTextMode(bool on)
{
    if (on == language_text_)
        return;
    language_text_ = on;
    // While the mode is on, each change of language runs ShowText again, which looks the stored
    // key up anew.
    if (on && window_)
        connect(&window_->resources(), &ResourceManager::languageChanged, this, &Control::ShowText,
                Qt::UniqueConnection);
    else if (window_)
        disconnect(&window_->resources(), &ResourceManager::languageChanged, this,
                   &Control::ShowText);
    // Items without a key get the text they show as their key; those given one earlier keep it.
    // This has to come before ShowText, which replaces the item texts with the looked-up ones.
    if (kind_ == Kind::kCombo && on) {
        auto* combo = qobject_cast<QComboBox*>(&widget_);
        for (int i = 0; i < combo->count(); ++i) {
            if (!combo->itemData(i, kItemKeyRole).isValid())
                combo->setItemData(i, combo->itemText(i), kItemKeyRole);
        }
    }
    ShowText();
}

void Control::ShowText()
{
    if (kind_ == Kind::kCombo) {
        ShowComboItems();
        return;
    }
    QString shown = text_;
    if (language_text_ && window_) {
        shown = window_->resources().GetText(text_);
        // The fallback belongs to the skin's key alone. After SetText with a different key, an
        // empty lookup is shown as empty and does not bring the skin's old text back.
        if (shown.isEmpty() && text_ == skin_key_)
            shown = skin_fallback_;
    }
    if (auto* label = qobject_cast<QLabel*>(&widget_))
        label->setText(shown);
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget_))
        button->setText(shown);
    else if (auto* edit = qobject_cast<QLineEdit*>(&widget_))
        edit->setText(text_);
    else if (auto* group = qobject_cast<QGroupBox*>(&widget_))
        group->setTitle(shown);
}

// Rewrites the items from their stored keys, not from what they show, so it can run again after
// each change of language. Items without a key are left alone; with the mode off or the window
// gone the key itself is shown.
void Control::ShowComboItems()
{
    auto* combo = qobject_cast<QComboBox*>(&widget_);
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant key = combo->itemData(i, kItemKeyRole);
        if (!key.isValid())
            continue;
        if (!language_text_ || !window_) {
            combo->setItemText(i, key.toString());
            continue;
        }
        const QString text = window_->resources().GetText(key.toString());
        combo->setItemText(i, text.isEmpty() ? combo->itemData(i, kItemFallbackRole).toString()
                                             : text);
    }
}

void Control::SetVisible(bool visible)
{
    widget_.setVisible(visible);
}

bool Control::IsVisible() const
{
    return !widget_.isHidden();
}

void Control::SetEnabled(bool enabled)
{
    widget_.setEnabled(enabled);
}

bool Control::IsEnabled() const
{
    return widget_.isEnabled();
}

void Control::SetFocus()
{
    // Focus is reported whoever moved it: once the widget receives it, eventFilter sends
    // "setfocus" for this call too.
    widget_.setFocus(Qt::OtherFocusReason);
}

void Control::Relayout()
{
    // invalidate() drops the cached sizes and activate() places the children now instead of on a
    // later pass of the event loop. updateGeometry() then tells the parent's layout that this
    // widget's size hint may have changed.
    if (QLayout* layout = widget_.layout()) {
        layout->invalidate();
        layout->activate();
    }
    widget_.updateGeometry();
}

QRect Control::Position() const
{
    return QRect(widget_.mapTo(widget_.window(), QPoint(0, 0)), widget_.size());
}

void Control::SetBackgroundColour(std::uint32_t argb)
{
    // Stored whichever way the colour is applied, since BackgroundColour and UpdateStyleSheet both
    // read it.
    background_colour_ = argb;
    // The skin's style draws a widget of a role with its palette's colours; a style sheet would
    // make each such widget a style of its own, which is slow.
    if (own_style_sheet_.isEmpty() && !SkinRole(&widget_).isEmpty()) {
        QPalette palette = widget_.palette();
        const QColor colour = QColor::fromRgba(argb);
        // Both roles are set because buttons are normally filled with the Button colour and other
        // widgets with Window.
        palette.setColor(QPalette::Button, colour);
        palette.setColor(QPalette::Window, colour);
        widget_.setPalette(palette);
        return;
    }
    UpdateStyleSheet();
}

void Control::UpdateStyleSheet()
{
    if (!background_colour_) {
        widget_.setStyleSheet(own_style_sheet_);
        return;
    }
    const QColor colour = QColor::fromRgba(*background_colour_);
    const QString background = QStringLiteral("background-color: rgba(%1, %2, %3, %4);")
                                   .arg(colour.red())
                                   .arg(colour.green())
                                   .arg(colour.blue())
                                   .arg(colour.alpha());
    // A sheet of bare declarations cannot be followed by a rule; it becomes this widget's rule.
    const bool has_rules = own_style_sheet_.contains(u'{');
    const QString rules = has_rules ? own_style_sheet_ : QString();
    const QString declarations = has_rules ? QString() : own_style_sheet_;
    // With the sheet "color: red;", the name "title" and the colour 0x80FF0000 the rule reads
    // #title { color: red; background-color: rgba(255, 0, 0, 128); }. The name in the selector
    // keeps the colour from spreading to child widgets, and the background comes last so that it
    // wins over one in the skin's declarations. All four parts go in with one arg() call, so a
    // percent sign inside one is not taken for a placeholder.
    widget_.setStyleSheet(
        QStringLiteral("%1\n#%2 { %3 %4 }").arg(rules, Name(), declarations, background));
}

// The description, the pixmap and the destination change together, and only after the description
// was parsed and the file loaded; that is how a failure leaves the old image in place.
bool Control::SetBackgroundImage(QStringView description)
{
    if (description.trimmed().isEmpty()) {
        background_description_.clear();
        background_pixmap_ = QPixmap();
        background_destination_.reset();
        widget_.update();
        return true;
    }
    // The namespace is needed here because the member function BackgroundImage hides the type of
    // the same name inside the class.
    const std::optional<ui::BackgroundImage> image = ParseBackgroundImage(description);
    if (!image || !window_) {
        qCWarning(velmorantUi, "control %ls: background image %ls not understood",
                  qUtf16Printable(Name()), qUtf16Printable(description.toString()));
        return false;
    }
    const QPixmap pixmap(window_->resources().FilePath(image->file));
    if (pixmap.isNull()) {
        qCWarning(velmorantUi, "control %ls: image %ls cannot be read", qUtf16Printable(Name()),
                  qUtf16Printable(image->file));
        return false;
    }
    background_description_ = description.toString();
    background_pixmap_ = pixmap;
    background_destination_ = image->destination;
    widget_.update();
    return true;
}

void Control::SetValue(int value, Notify notify)
{
    if (auto* slider = qobject_cast<QAbstractSlider*>(&widget_)) {
        // silent_ is a flag and not a count, so it has to be lowered on each way out. It goes down
        // before Send, so a handler that acts on this control in turn finds it in its normal
        // state.
        silent_ = true;
        slider->setValue(value);
        silent_ = false;
        // Sends the value the slider took, not the one asked for: with a range of 0 to 100,
        // SetValue(150) reports 100. It is sent even when the value did not change.
        if (notify == Notify::kYes)
            Send(QStringLiteral("valuechanged"), static_cast<std::uintptr_t>(slider->value()));
    } else if (auto* progress = qobject_cast<QProgressBar*>(&widget_)) {
        progress->setValue(value);
    }
}

int Control::Value() const
{
    if (auto* slider = qobject_cast<QAbstractSlider*>(&widget_))
        return slider->value();
    if (auto* progress = qobject_cast<QProgressBar*>(&widget_))
        return progress->value();
    return 0;
}

void Control::SetRange(int minimum, int maximum)
{
    // A narrower range can move the value: a slider at 80 given the range 0 to 50 drops to 50 and
    // raises valueChanged, which must not pass for the user's doing.
    silent_ = true;
    if (auto* slider = qobject_cast<QAbstractSlider*>(&widget_))
        slider->setRange(minimum, maximum);
    else if (auto* progress = qobject_cast<QProgressBar*>(&widget_))
        progress->setRange(minimum, maximum);
    silent_ = false;
}

void Control::SetChecked(bool checked, Notify notify)
{
    auto* button = qobject_cast<QAbstractButton*>(&widget_);
    if (button == nullptr || (kind_ != Kind::kCheckBox && kind_ != Kind::kOption))
        return;
    silent_ = true;
    // Only clearing the selected option needs the detour. Either kind of exclusiveness makes Qt
    // refuse the change, so both are switched off first and put back as they were afterwards.
    if (kind_ == Kind::kOption && !checked && button->isChecked()) {
        // Qt keeps one option of a group selected; clearing the last one needs the group let go.
        QButtonGroup* group = button->group();
        const bool group_exclusive = group != nullptr && group->exclusive();
        const bool auto_exclusive = button->autoExclusive();
        if (group_exclusive)
            group->setExclusive(false);
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(auto_exclusive);
        if (group_exclusive)
            group->setExclusive(true);
    } else {
        button->setChecked(checked);
    }
    silent_ = false;
    if (notify == Notify::kNo)
        return;
    // A check box reports both states, an option only its selection, as with a click by the user.
    // The notification is sent even if the state was already as asked.
    if (kind_ == Kind::kCheckBox)
        Send(QStringLiteral("checkclick"), checked ? 1 : 0);
    else if (checked)
        Send(QStringLiteral("selectchanged"), 1);
}

bool Control::IsChecked() const
{
    auto* button = qobject_cast<QAbstractButton*>(&widget_);
    return button != nullptr && button->isChecked();
}

void Control::Select(int index, Notify notify)
{
    // ItemCount is 0 for a control without items, so there only -1 gets past this test.
    if (index < -1 || index >= ItemCount())
        return;
    silent_ = true;
    if (auto* list = qobject_cast<QListWidget*>(&widget_)) {
        // Clearing the current row is not the same as clearing the selection, so the highlight is
        // removed separately.
        list->setCurrentRow(index);
        if (index < 0)
            list->clearSelection();
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget_)) {
        combo->setCurrentIndex(index);
    } else if (kind_ == Kind::kTabs || kind_ == Kind::kPages) {
        auto* tabs = qobject_cast<QTabWidget*>(&widget_);
        auto* pages = qobject_cast<QStackedWidget*>(&widget_);
        QWidget* current = tabs ? tabs->currentWidget() : pages->currentWidget();
        // A Qt page container with pages keeps one of them current, so selecting none means hiding
        // that page, which CurrentPage then reads as -1.
        if (index < 0) {
            if (current != nullptr)
                current->hide();
        } else {
            // Setting the index that is already current does nothing in Qt, so the page is also
            // shown explicitly; otherwise a page hidden by an earlier -1 would stay hidden.
            if (tabs)
                tabs->setCurrentIndex(index);
            else
                pages->setCurrentIndex(index);
            (tabs ? tabs->currentWidget() : pages->currentWidget())->show();
        }
    } else {
        // Reached with -1 on a control without items; the flag must be lowered here too, or later
        // changes by the user would go unreported.
        silent_ = false;
        return;
    }
    const int previous = std::exchange(previous_index_, index);
    silent_ = false;
    if (notify == Notify::kYes) {
        const QString type = kind_ == Kind::kList || kind_ == Kind::kCombo
                                 ? QStringLiteral("itemselect")
                                 : QStringLiteral("selectchanged");
        Send(type, static_cast<std::uintptr_t>(index), previous);
    }
}

int Control::SelectedIndex() const
{
    // A row can be current without being selected, for instance after its selection was cleared,
    // so both are asked before the row counts.
    if (auto* list = qobject_cast<QListWidget*>(&widget_))
        return list->currentItem() != nullptr && list->currentItem()->isSelected()
                   ? list->currentRow()
                   : -1;
    if (auto* combo = qobject_cast<QComboBox*>(&widget_))
        return combo->currentIndex();
    if (kind_ == Kind::kTabs || kind_ == Kind::kPages)
        return CurrentPage(widget_);
    return -1;
}

int Control::AddItem(const QString& text, int height)
{
    if (auto* list = qobject_cast<QListWidget*>(&widget_)) {
        // Creating the item with the list as its parent also appends it, and the list then owns
        // it.
        auto* item = new QListWidgetItem(text, list);
        // Qt drops a size hint without a width, so the text's own width goes with the height.
        if (height >= 0)
            item->setSizeHint(QSize(list->fontMetrics().horizontalAdvance(text), height));
        return list->count() - 1;
    }
    if (auto* combo = qobject_cast<QComboBox*>(&widget_)) {
        // The first item added to an empty combo becomes current by itself. silent_ keeps that
        // from being reported, and previous_index_ is read again below to match.
        silent_ = true;
        if (language_text_ && window_) {
            combo->addItem(window_->resources().GetText(text));
            combo->setItemData(combo->count() - 1, text, kItemKeyRole);
        } else {
            combo->addItem(text);
        }
        previous_index_ = combo->currentIndex();
        silent_ = false;
        return combo->count() - 1;
    }
    return -1;
}

// The row is loaded without a parent and handed to the list by setItemWidget, which takes
// ownership of it. Of(row) comes last because the row's control exists only once the window has
// adopted the widgets.
Control* Control::AddTemplateItem(QStringView skin_file, int height)
{
    auto* list = qobject_cast<QListWidget*>(&widget_);
    if (list == nullptr || !window_)
        return nullptr;
    QWidget* row = LoadSkinFile(window_->resources(), skin_file, nullptr);
    if (row == nullptr)
        return nullptr;
    auto* item = new QListWidgetItem(list);
    item->setSizeHint(QSize(row->sizeHint().width(), height));
    list->setItemWidget(item, row);
    window_->AdoptWidgets(*row);
    return Of(row);
}

void Control::RemoveItem(int index)
{
    if (index < 0 || index >= ItemCount())
        return;
    silent_ = true;
    if (auto* list = qobject_cast<QListWidget*>(&widget_)) {
        // The row's widget is looked up through the item, so it has to go before the item does.
        // Deleting it ends its controls and their timers at once; a plain text row has no widget,
        // and deleting null does nothing. takeItem gives the item up to the caller, which must
        // delete it.
        delete list->itemWidget(list->item(index));
        delete list->takeItem(index);
        // Removing a row can make another one current, so the index is read back from the list.
        previous_index_ = list->currentRow();
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget_)) {
        combo->removeItem(index);
        previous_index_ = combo->currentIndex();
    }
    silent_ = false;
}

void Control::RemoveAllItems()
{
    silent_ = true;
    if (auto* list = qobject_cast<QListWidget*>(&widget_)) {
        // clear() deletes the items, and with them the way to find their widgets, so the widgets
        // are deleted first.
        for (int i = 0; i < list->count(); ++i)
            delete list->itemWidget(list->item(i));
        list->clear();
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget_)) {
        combo->clear();
    }
    previous_index_ = -1;
    silent_ = false;
}

// The range check behind Select, RemoveItem and the item text calls. It counts pages as well, so
// those calls still have to test the class of the widget after it.
int Control::ItemCount() const
{
    if (auto* list = qobject_cast<QListWidget*>(&widget_))
        return list->count();
    if (auto* combo = qobject_cast<QComboBox*>(&widget_))
        return combo->count();
    if (auto* tabs = qobject_cast<QTabWidget*>(&widget_))
        return tabs->count();
    if (auto* pages = qobject_cast<QStackedWidget*>(&widget_))
        return pages->count();
    return 0;
}

void Control::SetItemText(int index, const QString& text)
{
    if (index < 0 || index >= ItemCount())
        return;
    if (auto* list = qobject_cast<QListWidget*>(&widget_)) {
        // List rows carry no keys: their text is shown as given even in language-text mode, and
        // ItemText returns it the same way.
        list->item(index)->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget_)) {
        if (language_text_ && window_) {
            combo->setItemData(index, text, kItemKeyRole);
            combo->setItemText(index, window_->resources().GetText(text));
        } else {
            combo->setItemText(index, text);
        }
    }
}

QString Control::ItemText(int index) const
{
    if (index < 0 || index >= ItemCount())
        return {};
    if (auto* list = qobject_cast<QListWidget*>(&widget_))
        return list->item(index)->text();
    if (auto* combo = qobject_cast<QComboBox*>(&widget_)) {
        // Gives back the key that AddItem or SetItemText was given, not its translation, as Text
        // does for the whole control.
        const QVariant key = combo->itemData(index, kItemKeyRole);
        return language_text_ && key.isValid() ? key.toString() : combo->itemText(index);
    }
    return {};
}

Control* Control::ItemControl(int index) const
{
    auto* list = qobject_cast<QListWidget*>(&widget_);
    if (list == nullptr || index < 0 || index >= list->count())
        return nullptr;
    // A row added as plain text has no widget, so this gives null for it.
    return Of(list->itemWidget(list->item(index)));
}

void Control::EnsureVisible(int index)
{
    auto* list = qobject_cast<QListWidget*>(&widget_);
    if (list != nullptr && index >= 0 && index < list->count())
        list->scrollToItem(list->item(index));
}

void Control::ScrollToEnd()
{
    if (auto* list = qobject_cast<QListWidget*>(&widget_))
        list->scrollToBottom();
}

void Control::SetCaret(int position)
{
    // In a text of 5 characters, 99 puts the caret at 5, behind the last one, and -1 puts it at 0.
    if (auto* edit = qobject_cast<QLineEdit*>(&widget_))
        edit->setCursorPosition(std::clamp(position, 0, static_cast<int>(edit->text().size())));
}

void Control::SetMaxLength(int length)
{
    // Qt cuts a text that is already longer than the new limit, without textEdited, so no
    // "textchanged" is sent.
    if (auto* edit = qobject_cast<QLineEdit*>(&widget_))
        edit->setMaxLength(length);
}

void Control::SetSelectedColour(std::uint32_t argb, Notify notify)
{
    // Without this test setProperty would quietly add a dynamic property of that name to a widget
    // that declares none.
    if (widget_.metaObject()->indexOfProperty(kSelectedColourProperty) < 0)
        return;
    silent_ = true;
    widget_.setProperty(kSelectedColourProperty, QVariant::fromValue(argb));
    silent_ = false;
    if (notify == Notify::kYes)
        Send(QStringLiteral("colorchanged"), SelectedColour());
}

std::uint32_t Control::SelectedColour() const
{
    // A widget without the property gives an invalid variant, which reads as 0.
    return widget_.property(kSelectedColourProperty).value<std::uint32_t>();
}

void Control::SetTimer(int id, int period_ms)
{
    // The timer is registered under this control and the id, so KillTimer needs the same id, and
    // the destructor can stop the control's timers without knowing their ids.
    if (window_)
        window_->timers().Start(this, id, period_ms, [this, id] {
            Send(QStringLiteral("timer"), static_cast<std::uintptr_t>(id));
        });
}

void Control::KillTimer(int id)
{
    if (window_)
        window_->timers().Stop(this, id);
}

} // namespace velmorant::ui
