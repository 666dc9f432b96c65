#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace velmorant::ui {

// The properties of our own that a skin file gives a widget (its look's role, language keys,
// routing), read from the file once as the widget is built and kept beside it, so that the
// style, the controls and the window find them without a lookup by name each time.
class SkinTraits final : public QObject {
    Q_OBJECT
public:
    // The traits of a widget, or null for one that no skin gave any.
    static SkinTraits* Of(const QWidget* widget);
    // The traits of a widget, made empty when it has none yet.
    static SkinTraits& On(QWidget& widget);

    QString role; // the look the skin's style gives the widget
    QString side; // "left" or "right": which way a hotspot's text runs
    QString glyph; // the icon a button of any role shows
    QString langkey; // the language key of the widget's text
    QStringList langkeys; // the language keys of a combo box's items
    QString accessible_key; // the language key of the name screen readers say
    QString accessible_description_key; // and of the description
    QString virtual_window; // notifications of the controls inside go to it
    bool caption = false; // dragging the widget moves its window
    bool hidden = false; // the widget starts hidden

private:
    explicit SkinTraits(QWidget& widget);
};

// The role of a widget's traits, empty when it has none.
QString SkinRole(const QWidget* widget);

} // namespace velmorant::ui
