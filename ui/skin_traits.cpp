#include "ui/skin_traits.h"

#include <QWidget>

namespace velmorant::ui {

SkinTraits::SkinTraits(QWidget& widget) : QObject(&widget) {}

SkinTraits* SkinTraits::Of(const QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    // The loader makes the traits right after the widget, so they come first among its children.
    for (QObject* child : widget->children()) {
        if (auto* traits = qobject_cast<SkinTraits*>(child))
            return traits;
    }
    return nullptr;
}

SkinTraits& SkinTraits::On(QWidget& widget)
{
    if (SkinTraits* traits = Of(&widget))
        return *traits;
    return *new SkinTraits(widget);
}

QString SkinRole(const QWidget* widget)
{
    const SkinTraits* traits = SkinTraits::Of(widget);
    return traits != nullptr ? traits->role : QString();
}

} // namespace velmorant::ui
