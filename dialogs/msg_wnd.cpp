#include "dialogs/msg_wnd.h"

#include "ui/control.h"
#include "ui/resource_manager.h"

#include <QFontMetrics>
#include <QLayout>
#include <QTextBoundaryFinder>
#include <QWidget>

namespace velmorant {

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

// The text with a break opportunity between the characters of every word wider than `width`:
// a long file name without spaces then wraps inside the box instead of running past it, and
// every other word still wraps whole.
QString BreakableWhereTooWide(const QString& text, const QFontMetrics& metrics, int width)
{
    QString broken;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        const bool space = text[start].isSpace();
        while (end < text.size() && text[end].isSpace() == space)
            ++end;
        const QString run = text.mid(start, end - start);
        if (space || metrics.horizontalAdvance(run) <= width) {
            broken += run;
        } else {
            // Between graphemes only, so that no accent or surrogate pair comes apart.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
            for (qsizetype from = 0, to = graphemes.toNextBoundary(); to > 0;
                 from = to, to = graphemes.toNextBoundary())
                broken += run.mid(from, to - from) + kZeroWidthSpace;
        }
        start = end;
    }
    return broken;
}

} // namespace

CMsgWnd::CMsgWnd() : DialogWindow(QStringLiteral("MsgWnd"), QStringLiteral("msg.xml")) {}

void CMsgWnd::OnSkinReady()
{
    if (ui::Control* title = FindControl(u"warning_title")) {
        title->SetLanguageTextMode(true);
        title->SetText(title_key);
    }
    ui::Control* message = FindControl(u"warning");
    if (message == nullptr)
        return;
    message->SetLanguageTextMode(message_argument.isEmpty());
    if (message_argument.isEmpty()) {
        message->SetText(message_key);
        return;
    }
    QWidget& label = message->widget();
    QWidget& box = *widget();
    // The label's own font and width, as they will be shown: the layouts inside a window that
    // is not shown yet wait for it to show, unless laid out from the top down now.
    box.ensurePolished();
    for (QWidget* inner : QList<QWidget*>{&box} + box.findChildren<QWidget*>()) {
        if (QLayout* layout = inner->layout())
            layout->activate();
    }
    const QString text = resources().GetText(message_key).arg(message_argument);
    message->SetText(
        BreakableWhereTooWide(text, label.fontMetrics(), label.contentsRect().width()));
    label.setAccessibleName(text);
    // The box grows by the lines the message takes beyond the label's room.
    if (const int more = label.heightForWidth(label.width()) - label.height(); more > 0)
        box.setFixedHeight(box.height() + more);
}

void CMsgWnd::Notify(const ui::Notification& notification)
{
    if (notification.type != QLatin1StringView("click") || notification.sender == nullptr)
        return;
    const QString sender = notification.sender->Name();
    if (sender == QLatin1StringView("btn_ok"))
        Close(1);
    else if (sender == QLatin1StringView("btn_cancel"))
        Close(0);
}

int ShowMessageBox(ui::Window& parent, const QString& title_key, const QString& message_key,
                   const QString& message_argument)
{
    CMsgWnd box;
    box.title_key = title_key;
    box.message_key = message_key;
    box.message_argument = message_argument;
    box.auto_delete = false;
    return RunModalDialog(box, parent) == 1 ? 1 : 0;
}

} // namespace velmorant
