#include "dialogs/dpi_msg.h"

#include "ui/control.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmorant {

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 50;
constexpr int kFromRight = 210;
constexpr int kFromBottom = 60;

} // namespace

QRect DpiIndicatorRect(const QRect& work_area)
{
    // Measured from the area's own corner, so a panel on the left or at the top does not push
    // the indicator under a panel on the other side.
    return {work_area.x() + work_area.width() - kFromRight,
            work_area.y() + work_area.height() - kFromBottom, kWidth, kHeight};
}

QRect PrimaryScreenWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

CDPIMsg::CDPIMsg() : DialogWindow(QStringLiteral("DPIWnd"), QStringLiteral("DPImsg.xml")) {}

void CDPIMsg::OnSkinReady()
{
    label = FindControl(u"dpi_label");
    if (label == nullptr)
        return;
    label->SetText(text);
    SetWindowPos(DpiIndicatorRect(work_area()));
}

} // namespace velmorant
