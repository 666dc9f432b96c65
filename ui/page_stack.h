#pragma once

#include <QStackedWidget>

namespace velmorant::ui {

class ResourceManager;

// A page container that asks for the room of the page it shows, where Qt's asks for that of its
// largest page: a page not shown at start (what to check while no mouse is found) is then not
// laid out for the first frame. It suits a container whose window does not take its size from
// its pages.
class PageStack final : public QStackedWidget {
    Q_OBJECT

public:
    // The class name that skin files use for it.
    static constexpr char kClassName[] = "PageStack";

    explicit PageStack(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    QSize Margins() const;
};

void RegisterPageStack(ResourceManager& resources);

} // namespace velmorant::ui
