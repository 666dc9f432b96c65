/*
 * Fills in what a screen reader says for the widgets below a root: it finds their traits objects,
 * looks up the language keys these hold and sets the texts on the widgets that own them. An empty
 * text sets nothing, so the value the widget had stays.
 */
#include "ui/screen_reader_names.h"

#include "ui/resource_manager.h"
#include "ui/skin_traits.h"

#include <QWidget>

#include <algorithm>

namespace velmorant::ui {
namespace {

QString TextOf(const QWidget& widget, const QString& key, const ResourceManager& resources)
{
    if (key.isEmpty())
        return {};
    QString text = resources.GetText(key).trimmed();
    if (!text.contains(u"%1"))
        return text;
    const QString name = widget.objectName();
    // Without an underscore lastIndexOf gives -1 and the slice is the whole name, hence the
    // separate test for one below. A name ending in an underscore gives an empty slice, which
    // all_of would accept, hence the test for emptiness.
    const QStringView number = QStringView(name).sliced(name.lastIndexOf(u'_') + 1);
    const bool numbered = name.contains(u'_') && !number.isEmpty() &&
                          std::all_of(number.begin(), number.end(),
                                      [](QChar c) { return c.isDigit(); });
    if (numbered)
        text.replace(QStringLiteral("%1"), number.toString());
    return text;
}

} // namespace

void NameForScreenReaders(QWidget& root, const ResourceManager& resources)
{
    // The keys lie in the widgets' traits, which the skin gave only the widgets that have any.
    for (const SkinTraits* traits : root.findChildren<SkinTraits*>()) {
        auto* widget = static_cast<QWidget*>(traits->parent());
        if (const QString name = TextOf(*widget, traits->accessible_key, resources);
            !name.isEmpty())
            widget->setAccessibleName(name);
        if (const QString about = TextOf(*widget, traits->accessible_description_key, resources);
            !about.isEmpty())
            widget->setAccessibleDescription(about);
    }
}

} // namespace velmorant::ui
