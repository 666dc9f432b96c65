#pragma once

#include "ui/notification.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

class QWidget;

namespace velmorant::ui {

class Window;

// One named widget of a skin, with the calls the windows and pages make on it. The window makes
// one for every named widget when it builds its skin (and for the rows it adds later); it lives
// as long as its widget, so a pointer from FindControl stays good until the widget goes.
//
// Calls that do not fit the control's kind (a value for a label, rows for a button) change
// nothing and return the neutral answer (0, -1, false, empty).
class Control final : public QObject {
    Q_OBJECT
public:
    enum class Kind : std::uint8_t {
        kOther, // any container or widget without calls of its own
        kButton, // QPushButton, QToolButton: "click"
        kCheckBox, // QCheckBox, checkable buttons: "checkclick" with the state after the click
        kOption, // QRadioButton, exclusive checkable buttons: "selectchanged" on selection
        kLabel, // QLabel
        kEdit, // QLineEdit (edit and rich edit): "textchanged", "return", caret
        kSlider, // QSlider, QDial: "valuechanged"
        kProgress, // QProgressBar
        kCombo, // QComboBox: "itemselect"
        kList, // QListWidget: "itemselect"
        kTabs, // QTabWidget
        kPages, // QStackedWidget
    };

    Control(Window& window, QWidget& widget);
    ~Control() override;

    // The control made for a widget, or null.
    static Control* Of(const QWidget* widget);

    QString Name() const;
    Kind kind() const { return kind_; }
    QWidget& widget() const { return widget_; }

    // A named control inside this one; null and one warning when the skin lacks it.
    Control* FindChild(QStringView name) const;

    // The text as given: the language key while in language-text mode, else the text shown.
    void SetText(const QString& text);
    QString Text() const;
    // In language-text mode the control shows the current language's text of its key.
    void SetLanguageTextMode(bool on);
    bool IsLanguageTextMode() const { return language_text_; }

    void SetVisible(bool visible);
    // The control's own flag: true unless it was hidden itself, whether or not its window shows.
    bool IsVisible() const;
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    void SetFocus();
    // Lays a container's contents out again at once, after a change of what it shows.
    void Relayout();
    // Where the control lies in its window, in the window's coordinates.
    QRect Position() const;

    // ARGB: alpha in the high byte, blue in the low byte.
    void SetBackgroundColour(std::uint32_t argb);
    std::uint32_t BackgroundColour() const { return background_colour_.value_or(0); }
    // "res='skins/x.png' dest='l,t,r,b'", drawn under the control's own painting; an empty
    // description removes the image. False (and the old image kept) for a description or an image
    // file that cannot be read.
    bool SetBackgroundImage(QStringView description);
    QString BackgroundImage() const { return background_description_; }

    // Sliders and progress bars.
    void SetValue(int value, Notify notify = Notify::kNo);
    int Value() const;
    void SetRange(int minimum, int maximum);

    // Ticks a check box, or selects (true) or clears (false) an option of its group.
    void SetChecked(bool checked, Notify notify);
    bool IsChecked() const;

    // The row of a list, the item of a combo, the page of a tab or page container; -1 selects
    // none. Never takes the focus. An index past the end changes nothing.
    void Select(int index, Notify notify);
    int SelectedIndex() const;

    // Rows of a list (with a fixed height in pixels, -1 for the natural one) and items of a combo;
    // in language-text mode a combo item's text is a language key. Removing never notifies.
    int AddItem(const QString& text, int height = -1);
    // A list row built from a skin file, whose named widgets become controls; null on failure.
    Control* AddTemplateItem(QStringView skin_file, int height);
    void RemoveItem(int index);
    void RemoveAllItems();
    int ItemCount() const;
    void SetItemText(int index, const QString& text);
    QString ItemText(int index) const;
    // The control of a row made by AddTemplateItem.
    Control* ItemControl(int index) const;
    void EnsureVisible(int index);
    void ScrollToEnd();

    // Edits: the caret at a position of the text (clamped), and the longest text accepted.
    void SetCaret(int position);
    void SetMaxLength(int length);

    // Widgets of ours with the property "selectedColour" (ARGB, with a notify signal), such as
    // the colour palette: "colorchanged" when the user picks a colour.
    void SetSelectedColour(std::uint32_t argb, Notify notify);
    std::uint32_t SelectedColour() const;

    // A repeating timer on this control: "timer" notifications with the id in wparam.
    void SetTimer(int id, int period_ms);
    void KillTimer(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void OnSelectedColourChanged();

private:
    void Connect();
    void Send(const QString& type, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
    void ShowText();
    void ShowComboItems();
    void UpdateStyleSheet();
    QString VirtualWindowName() const;

    QPointer<Window> window_;
    QWidget& widget_;
    Kind kind_;
    QString text_;
    bool language_text_ = false;
    QString skin_key_;
    QString skin_fallback_;
    // While true the widget's own signals come from us, not from the user.
    bool silent_ = false;
    int previous_index_ = -1;
    std::optional<std::uint32_t> background_colour_;
    QString own_style_sheet_;
    QString background_description_;
    QPixmap background_pixmap_;
    std::optional<QRect> background_destination_;
};

} // namespace velmorant::ui
