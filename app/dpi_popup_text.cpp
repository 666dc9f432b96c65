#include "app/dpi_popup_text.h"

#include "profile/dpi_step.h"

namespace velmorant {

namespace {

// The receiver and Bluetooth LE report their DPI in hundreds.
constexpr std::intptr_t kCoarseStep = 100;

} // namespace

QString DpiPopupText(std::uintptr_t kind, std::intptr_t value)
{
    QString text = QStringLiteral("DPI :");
    switch (kind) {
    case 0:
        return text + QString::number(DpiFromStepValue(static_cast<int>(value)));
    case 1:
    case 2:
        return text + QString::number(value * kCoarseStep);
    default:
        return text;
    }
}

} // namespace velmorant
