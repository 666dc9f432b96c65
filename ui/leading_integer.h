#pragma once

#include <QStringView>

namespace velmorant {

// The number an edit's text starts with, read as a standard decimal conversion does: optional
// blanks and a sign, then the leading digits. Text without a leading number gives 0; a number
// beyond the range of int gives the nearest end of it instead of overflowing.
int LeadingInteger(QStringView text);

} // namespace velmorant
