/*
 * Lets the user pick a macro and how it repeats, writing each choice straight into the public
 * fields the caller filled beforehand. OnSkinReady looks the controls up and shows those fields;
 * Notify then updates them as the user acts, and a click on OK reads the count and the row once
 * more before closing. Cancelling closes with 0 but restores nothing, so the fields count only
 * after a result of 1.
 */
#include "dialogs/ms_1_select_macro.h"

#include "ui/control.h"
#include "ui/keep_digits_only.h"
#include "ui/leading_integer.h"

#include <QString>

#include <algorithm>

namespace velmorant {

namespace {

constexpr int kMacroRowHeight = 22;

} // namespace

// Only a reference is kept, so the caller's list must outlive the dialog.
CMS_1_SelectMacro::CMS_1_SelectMacro(const MacroList& macros)
    : DialogWindow(QStringLiteral("MS_1_SelectMacro"), QStringLiteral("MS/MS_1/selectmacro.xml")),
      macro_list(macros)
{}

void CMS_1_SelectMacro::OnSkinReady()
{
    ok_ = FindControl(u"btn_ok");
    cancel_ = FindControl(u"btn_cancel");
    exit_ = FindControl(u"btn_exit");
    list_ = FindControl(u"list_macro");
    for (int mode = 0; mode < kRepeatModes; ++mode)
        modes_[static_cast<std::size_t>(mode)] =
            FindControl(QStringLiteral("repeat_%1").arg(mode + 1));
    count_row_ = FindControl(u"hor_loop_time");
    count_edit_ = FindControl(u"edit_loop_time");

    if (list_ != nullptr) {
        // One row per macro in list order, so a row index is also an index into macro_list; its
        // entries must not be null.
        for (const auto& macro : macro_list)
            list_->AddItem(QString::fromStdU16String(macro->name.text()), kMacroRowHeight);
        list_->Select(selected_macro, ui::Notify::kNo);
    }
    // A mode outside 0..3 checks no option, and ShowRepeatMode then hides the count row.
    if (repeat_mode >= 0 && repeat_mode < kRepeatModes && modes_[repeat_mode] != nullptr)
        modes_[static_cast<std::size_t>(repeat_mode)]->SetChecked(true, ui::Notify::kNo);
    ShowRepeatMode();
    if (count_edit_ != nullptr)
        count_edit_->SetText(QString::number(repeat_count));
}

void CMS_1_SelectMacro::ShowRepeatMode()
{
    if (count_row_ != nullptr)
        count_row_->SetVisible(repeat_mode == 0);
}

void CMS_1_SelectMacro::Notify(const ui::Notification& notification)
{
    const ui::Control* sender = notification.sender;
    if (sender == nullptr)
        return;
    const QString& type = notification.type;
    if (type == QLatin1StringView("click")) {
        OnClick(notification);
    } else if (type == QLatin1StringView("itemselect") && sender == list_) {
        selected_macro = list_->SelectedIndex();
    } else if (type == QLatin1StringView("selectchanged")) {
        // An option the skin lacks is null in modes_ and cannot match, as the sender is not null
        // here.
        const auto mode = std::find(modes_.begin(), modes_.end(), sender);
        if (mode == modes_.end())
            return;
        repeat_mode = static_cast<int>(mode - modes_.begin());
        ShowRepeatMode();
    } else if (type == QLatin1StringView("textchanged") && sender == count_edit_) {
        // The range is applied only on killfocus or OK, so a half-typed number is not clamped.
        KeepDigitsOnly(*count_edit_);
    } else if (type == QLatin1StringView("killfocus") && sender == count_edit_) {
        TakeRepeatCount();
    }
}

void CMS_1_SelectMacro::TakeRepeatCount()
{
    if (count_edit_ == nullptr)
        return;
    const int typed = LeadingInteger(count_edit_->Text());
    repeat_count = std::clamp(typed, kMinRepeatCount, kMaxRepeatCount);
    // The edit is rewritten only when clamping changed the number: 300 becomes 255 and 0 becomes
    // 1, while 20 leaves the text as typed.
    if (repeat_count != typed)
        count_edit_->SetText(QString::number(repeat_count));
}

void CMS_1_SelectMacro::OnClick(const ui::Notification& notification)
{
    if (notification.sender == nullptr)
        return;
    if (notification.sender == ok_) {
        // A skin's OK button need not take the focus, so the edit may not have lost it.
        TakeRepeatCount();
        // The row shown selected is the answer. A list that takes the focus makes its first row
        // current without selecting it, and a later click on that row changes no current row.
        if (list_ != nullptr)
            selected_macro = list_->SelectedIndex();
        Close(1);
    } else if (notification.sender == cancel_ || notification.sender == exit_) {
        Close(0);
    }
}

} // namespace velmorant
