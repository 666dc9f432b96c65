#include "dialogs/msg_wnd.h"

#include "ui/control.h"
#include "ui/resource_manager.h"

namespace velmorant {

CMsgWnd::CMsgWnd() : DialogWindow(QStringLiteral("MsgWnd"), QStringLiteral("msg.xml")) {}

void CMsgWnd::OnSkinReady()
{
    if (ui::Control* title = FindControl(u"warning_title")) {
        title->SetLanguageTextMode(true);
        title->SetText(title_key);
    }
    if (ui::Control* message = FindControl(u"warning")) {
        message->SetLanguageTextMode(message_argument.isEmpty());
        message->SetText(message_argument.isEmpty()
                             ? message_key
                             : resources().GetText(message_key).arg(message_argument));
    }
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
