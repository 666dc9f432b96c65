/*
 * Sizes a stacked widget by its current page instead of by all its pages. Each size query looks up
 * the current page, asks it and adds the margins of the stack. Without a page, the size hints are
 * the margins alone and there is no height for width.
 */
#include "ui/page_stack.h"

#include "ui/resource_manager.h"

#include <QWidgetItem>

namespace velmorant::ui {

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent)
{
    // The size hints change with the page, so the surrounding layout has to be told to ask again.
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize PageStack::Margins() const
{
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

// Each follows what Qt's page layout does for every page, for the page shown alone.
QSize PageStack::sizeHint() const
{
    QWidget* const page = currentWidget();
    if (page == nullptr)
        return Margins();
    QSize size = page->sizeHint();
    // An Ignored policy drops the page's wish in that direction: a hint of 300x200 with an ignored
    // width and margins of 5 on each side gives 10x210.
    if (page->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        size.setWidth(0);
    if (page->sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
        size.setHeight(0);
    return size + Margins();
}

QSize PageStack::minimumSizeHint() const
{
    QWidget* const page = currentWidget();
    // QWidgetItem combines the page's minimum size, size policy and minimum hint as a layout
    // would.
    return page != nullptr ? QWidgetItem(page).minimumSize() + Margins() : Margins();
}

bool PageStack::hasHeightForWidth() const
{
    QWidget* const page = currentWidget();
    return page != nullptr && QWidgetItem(page).hasHeightForWidth();
}

int PageStack::heightForWidth(int width) const
{
    QWidget* const page = currentWidget();
    if (page == nullptr || !hasHeightForWidth())
        return -1;
    const QSize margins = Margins();
    // The page gets the width left inside the margins: for 200 with 5 on each side it is asked
    // about 190.
    return QWidgetItem(page).heightForWidth(width - margins.width()) + margins.height();
}

void RegisterPageStack(ResourceManager& resources)
{
    resources.RegisterWidgetClass(QString::fromLatin1(PageStack::kClassName),
                                  [](QWidget* parent) { return new PageStack(parent); });
}

} // namespace velmorant::ui
