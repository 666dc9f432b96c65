#include "ui/screen_reader_names.h"

#include "ui/resource_manager.h"

#include <QRegularExpression>
#include <QWidget>

namespace velmorant::ui {
namespace {

QString TextOf(const QWidget& widget, const char* property, const ResourceManager& resources)
{
    const QString key = widget.property(property).toString();
    if (key.isEmpty())
        return {};
    QString text = resources.GetText(key).trimmed();
    static const QRegularExpression trailing_number(QStringLiteral("_(\\d+)$"));
    if (const auto match = trailing_number.match(widget.objectName()); match.hasMatch())
        text.replace(QStringLiteral("%1"), match.captured(1));
    return text;
}

} // namespace

void NameForScreenReaders(QWidget& root, const ResourceManager& resources)
{
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        if (const QString name = TextOf(*widget, "accessiblekey", resources); !name.isEmpty())
            widget->setAccessibleName(name);
        if (const QString about = TextOf(*widget, "accessibledesckey", resources); !about.isEmpty())
            widget->setAccessibleDescription(about);
    }
}

} // namespace velmorant::ui
