/*
 * Asks for a profile name and accepts it only when it is neither empty nor reported as taken. The
 * OK button and Return in the edit both lead to Accept, which either warns and leaves the dialog
 * open for another try, or stores the name and closes with 1. Cancel and exit close with 0.
 */
#include "dialogs/ms_1_profile_name.h"

#include "dialogs/msg_wnd.h"
#include "profile/profile_data.h"
#include "ui/control.h"

namespace velmorant {

CMS_1_ProfileName::CMS_1_ProfileName()
    : DialogWindow(QStringLiteral("MS_1_ProfileName"), QStringLiteral("MS/MS_1/profilename.xml"))
{}

void CMS_1_ProfileName::OnSkinReady()
{
    if (ui::Control* title = FindControl(u"title_string")) {
        title->SetLanguageTextMode(true);
        title->SetText(title_key);
    }
    edit_name_ = FindControl(u"edit_name");
    if (edit_name_ != nullptr) {
        // The name field holds 99 UTF-16 units and its NUL, whatever the skin allows.
        edit_name_->SetMaxLength(static_cast<int>(decltype(ProfileData::profile_name)::kMaxLength));
        edit_name_->SetFocus();
    }
}

void CMS_1_ProfileName::Notify(const ui::Notification& notification)
{
    // Return in the edit is the keyboard's OK.
    if (notification.type == QLatin1StringView("return") && notification.sender == edit_name_ &&
        edit_name_ != nullptr) {
        Accept();
        return;
    }
    DialogWindow::Notify(notification);
}

void CMS_1_ProfileName::OnClick(const ui::Notification& notification)
{
    if (notification.sender == nullptr)
        return;
    const QString sender = notification.sender->Name();
    if (sender == QLatin1StringView("btn_ok"))
        Accept();
    else if (sender == QLatin1StringView("btn_cancel") || sender == QLatin1StringView("btn_exit"))
        Close(0);
}

void CMS_1_ProfileName::Accept()
{
    // Without the edit the name counts as empty and ends in the first warning.
    const QString name = edit_name_ != nullptr ? edit_name_->Text() : QString();
    const QString warning_title = QStringLiteral("warning_title_text");
    if (name.isEmpty()) {
        ShowMessageBox(*this, warning_title, QStringLiteral("warn_name_1_text"));
        return;
    }
    // The check is optional: when the caller sets no name_taken, duplicates are accepted. It is
    // not asked about an empty name.
    if (name_taken && name_taken(name.toStdU16String())) {
        ShowMessageBox(*this, warning_title, QStringLiteral("warn_name_2_text"));
        return;
    }
    // Stored before closing and only on this path, so a cancelled dialog leaves result_name
    // untouched.
    result_name = name;
    Close(1);
}

} // namespace velmorant
