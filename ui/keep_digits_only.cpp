#include "ui/keep_digits_only.h"

#include "ui/control.h"

#include <QString>

namespace velmorant {

void KeepDigitsOnly(ui::Control& edit)
{
    const QString text = edit.Text();
    QString digits;
    digits.reserve(text.size());
    // Only ASCII digits: QChar::isDigit would let other scripts' digits through.
    for (const QChar character : text) {
        if (character >= u'0' && character <= u'9')
            digits.append(character);
    }
    if (digits.size() == text.size())
        return;
    edit.SetText(digits);
    edit.SetCaret(static_cast<int>(digits.size()));
}

} // namespace velmorant
