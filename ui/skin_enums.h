#pragma once

#include <QFrame>
#include <QSizePolicy>
#include <QStringView>
#include <Qt>

#include <optional>

namespace velmorant::ui {

// The names of enum values that skin files use, as Qt Designer writes them ("Qt::Horizontal",
// "QSizePolicy::Expanding"); nothing for a name the skin's widgets have no use for.
std::optional<Qt::Orientation> SkinOrientation(QStringView name);
std::optional<QSizePolicy::Policy> SkinSizePolicy(QStringView name);
std::optional<Qt::FocusPolicy> SkinFocusPolicy(QStringView name);
std::optional<Qt::ScrollBarPolicy> SkinScrollBarPolicy(QStringView name);
std::optional<QFrame::Shape> SkinFrameShape(QStringView name);
// A set of alignment flags joined by '|' ("Qt::AlignRight|Qt::AlignVCenter").
std::optional<Qt::Alignment> SkinAlignment(QStringView names);

} // namespace velmorant::ui
