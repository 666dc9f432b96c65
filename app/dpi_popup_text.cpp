#include "app/dpi_popup_text.h"

namespace velmorant {

namespace {

constexpr std::intptr_t kFineStepsEnd = 200;
constexpr std::intptr_t kFineStep = 50;
constexpr std::intptr_t kCoarseOffset = 100;
constexpr std::intptr_t kCoarseStep = 100;

} // namespace

QString DpiPopupText(std::uintptr_t kind, std::intptr_t value)
{
    QString text = QStringLiteral("DPI :");
    switch (kind) {
    case 0:
        return text + QString::number(value <= kFineStepsEnd ? value * kFineStep
                                                             : (value - kCoarseOffset) * kCoarseStep);
    case 1:
    case 2:
        return text + QString::number(value * kCoarseStep);
    default:
        return text;
    }
}

} // namespace velmorant
