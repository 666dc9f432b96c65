#include "ui/screen_reader_names.h"

#include "ui/resource_manager.h"
#include "ui/skin_traits.h"

#include <QRegularExpression>
#include <QWidget>

namespace velmorant::ui {
namespace {

QString TextOf(const QWidget& widget, const QString& key, const ResourceManager& resources)
{
    if (key.isEmpty())
        return {};
    QString text = resources.GetText(key).trimmed();
    if (!text.contains(u"%1"))
        return text;
    static const QRegularExpression trailing_number(QStringLiteral("_(\\d+)$"));
    if (const auto match = trailing_number.match(widget.objectName()); match.hasMatch())
        text.replace(QStringLiteral("%1"), match.captured(1));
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
