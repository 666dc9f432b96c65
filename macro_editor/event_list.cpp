/*
 * Shows the events of the current macro as list rows and carries out the edits made to them. The
 * edits change work_events_, of which the first work_count_ entries are in use, and then call
 * CommitMacro, which stores them or falls back to the stored macro when they need too many slots.
 * Row i stands for event i, so list and array have to change together. Selecting a row notifies
 * OnEventSelected, which keeps selected_event_; inserting, deleting and the event editor start
 * from that, while the move buttons ask the list itself.
 */
#include "keys/key_names.h"
#include "macro/macro_slots.h"
#include "macro_editor/ms_1_macro.h"
#include "ui/control.h"
#include "ui/leading_integer.h"
#include "ui/resource_manager.h"

#include <QLatin1StringView>

#include <algorithm>
#include <iterator>
#include <utility>

namespace velmorant {

namespace {

// Timers on the window's root control that bring a row into view once the list is laid out.
constexpr int TIMER_REVEAL_INSERTED = 6;
constexpr int TIMER_REVEAL_START = 28;
constexpr int kRevealDelayMs = 50;

constexpr int kEventRowHeight = 30;

// The event editor's pages.
constexpr int kNoEditorPage = 0;
constexpr int kKeyEditorPage = 1;
constexpr int kMouseEditorPage = 2;

// The five mouse buttons in the order of the insert buttons and the editor's combo.
constexpr std::uint8_t kMouseButtonOrder[] = {kMacroLeftButton, kMacroRightButton,
                                              kMacroMiddleButton, kMacroForwardButton,
                                              kMacroBackwardButton};

bool IsMouseButton(std::uint8_t code)
{
    return code >= kMacroLeftButton && code <= kMacroForwardButton;
}

int MouseButtonIndex(std::uint8_t code)
{
    const auto* found = std::find(std::begin(kMouseButtonOrder), std::end(kMouseButtonOrder), code);
    return static_cast<int>(found - std::begin(kMouseButtonOrder));
}

} // namespace

QString CMS_1_Macro::KeyName(std::uint8_t code) const
{
    if (services_.layout == nullptr)
        return {};
    const TextLookup text = [this](std::string_view key) {
        const auto length = static_cast<qsizetype>(key.size());
        return resources().GetText(QString::fromLatin1(key.data(), length)).toStdU16String();
    };
    return QString::fromStdU16String(KeyNameFromUsage(code, *services_.layout, text));
}

// Writes one event into the row of the same number. Which event is last is judged by work_count_,
// so the count must be up to date before a call: with 4 events, row 3 shows kMinEventDelayMs
// whatever pause is stored.
void CMS_1_Macro::FillRow(int index, bool swapped)
{
    ui::Control* row = action_list_ != nullptr ? action_list_->ItemControl(index) : nullptr;
    if (row == nullptr)
        return;
    const MacroEvent& event = work_events_[index];
    if (ui::Control* key = row->FindChild(u"key")) {
        key->SetText(KeyName(event.key_code));
        if (!IsMouseButton(event.key_code))
            key->SetBackgroundImage(u"res='skins/keyboard_key_action.png' dest='5,6,35,24'");
        else if (swapped)
            key->SetBackgroundImage(u"res='skins/mouse.png' dest='10,4,32,36'");
        else
            key->SetBackgroundImage(u"res='skins/mouse.png' dest='2,2,28,28'");
    }
    if (ui::Control* action = row->FindChild(u"action")) {
        const bool down = event.action == kMacroPressed;
        action->SetLanguageTextMode(true);
        action->SetText(down ? QStringLiteral("key_down_action") : QStringLiteral("key_up_action"));
        action->SetBackgroundImage(down ? u"res='skins/macro_key_down.png' dest='5,6,21,24'"
                                        : u"res='skins/macro_key_up.png' dest='5,6,21,24'");
    }
    if (ui::Control* delay = row->FindChild(u"delay")) {
        // The last event's pause is never waited for, so it always reads as the shortest.
        const bool last = index == work_count_ - 1;
        const int shown = last ? kMinEventDelayMs : std::uint16_t{event.delay_ms};
        delay->SetText(QString::number(shown));
    }
}

// Makes one row per event, refills them all, since an added event also changes which row is the
// last, and then selects a row. The selection notifies, so selected_event_ follows it through
// OnEventSelected.
void CMS_1_Macro::RebuildEventList()
{
    if (action_list_ == nullptr)
        return;
    // Rows are alike until filled: the ones there are filled again, and only the difference is
    // made from the template or removed, which keeps a recorded event from costing a whole list.
    while (action_list_->ItemCount() > work_count_)
        action_list_->RemoveItem(action_list_->ItemCount() - 1);
    // Stop if no row could be made: the item count would not grow and the loop would not end.
    while (action_list_->ItemCount() < work_count_)
        if (action_list_->AddTemplateItem(u"keylistitem.xml", kEventRowHeight) == nullptr)
            break;
    for (int i = 0; i < work_count_; ++i)
        FillRow(i, false);
    ui::Control* root = Root();
    if (reloading_ && record_start_ >= 0) {
        action_list_->Select(record_start_, ui::Notify::kYes);
        if (root != nullptr)
            root->SetTimer(TIMER_REVEAL_START, kRevealDelayMs);
    } else if (inserting_) {
        // insert_position_ is already one past the newest event: after a click inserted at 3 and 4
        // it is 5, and row 4 is selected.
        action_list_->Select(insert_position_ - 1, ui::Notify::kYes);
        if (root != nullptr)
            root->SetTimer(TIMER_REVEAL_INSERTED, kRevealDelayMs);
    } else {
        action_list_->Select(work_count_ - 1, ui::Notify::kYes);
        action_list_->ScrollToEnd();
    }
}

// Each reveal runs once, as its timer is killed before scrolling. The position is read only now
// and may have been reset to -1 since the timer was set.
void CMS_1_Macro::OnRevealTimer(int id)
{
    ui::Control* root = Root();
    if (root == nullptr || action_list_ == nullptr)
        return;
    if (id == TIMER_REVEAL_START) {
        root->KillTimer(id);
        if (record_start_ >= 0)
            action_list_->EnsureVisible(record_start_);
    } else if (id == TIMER_REVEAL_INSERTED) {
        root->KillTimer(id);
        if (insert_position_ >= 1)
            action_list_->EnsureVisible(insert_position_ - 1);
    }
}

void CMS_1_Macro::RefreshEventRows(int a, int b)
{
    FillRow(a, true);
    FillRow(b, true);
}

// Puts an event at insert_position_, or at the end when that is negative, and does nothing when
// the array is full. With A B C and position 1, B and C move up to 2 and 3, the event takes 1, and
// the position becomes 2, so that the next event follows it. The caller commits and rebuilds the
// list.
void CMS_1_Macro::InsertEvent(const MacroEvent& event)
{
    if (work_count_ >= kMaxMacroEvents)
        return;
    const int position = insert_position_ < 0 ? work_count_ : insert_position_;
    // The ranges overlap and the target lies higher, so the move must run from the back; from the
    // front it would overwrite events not yet moved.
    std::move_backward(work_events_ + position, work_events_ + work_count_,
                       work_events_ + work_count_ + 1);
    work_events_[position] = event;
    ++work_count_;
    // In an insertion selected_event_ starts one below insert_position_ and both step on together,
    // so it stays on the newest event.
    ++selected_event_;
    if (insert_position_ >= 0)
        ++insert_position_;
}

// Swaps the selected event with the one above. Event 3 becomes event 2 and row 2 is selected, so
// repeated clicks carry the same event further. Both rows are refilled whole, as the swap may
// change which event is last.
void CMS_1_Macro::MoveEventUp()
{
    const int s = action_list_ != nullptr ? action_list_->SelectedIndex() : -1;
    if (s < 1 || s >= work_count_)
        return;
    std::swap(work_events_[s], work_events_[s - 1]);
    RefreshEventRows(s, s - 1);
    action_list_->Select(s - 1, ui::Notify::kYes);
    CommitMacro();
}

void CMS_1_Macro::MoveEventDown()
{
    const int s = action_list_ != nullptr ? action_list_->SelectedIndex() : -1;
    if (s < 0 || s >= work_count_ - 1)
        return;
    std::swap(work_events_[s], work_events_[s + 1]);
    RefreshEventRows(s, s + 1);
    action_list_->Select(s + 1, ui::Notify::kYes);
    CommitMacro();
}

// Removes the selected event and closes the gap. With 4 events and 1 selected, events 2 and 3 move
// to 1 and 2 and row 1 is selected; with 3 selected, row 2 is.
void CMS_1_Macro::DeleteEvent()
{
    const int s = selected_event_;
    if (s < 0 || s >= work_count_)
        return;
    std::move(work_events_ + s + 1, work_events_ + work_count_, work_events_ + s);
    --work_count_;
    if (action_list_ != nullptr)
        action_list_->RemoveItem(s);
    if (work_count_ == 0)
        selected_event_ = -1;
    // The event that is now last reads as the last one.
    FillRow(work_count_ - 1, false);
    if (action_list_ != nullptr)
        action_list_->Select(std::min(s, work_count_ - 1), ui::Notify::kYes);
    CommitMacro();
}

void CMS_1_Macro::ClearEvents()
{
    if (current_macro_ == nullptr)
        return;
    std::fill(std::begin(work_events_), std::end(work_events_), MacroEvent{});
    work_count_ = 0;
    inserting_ = false;
    insert_position_ = -1;
    selected_event_ = -1;
    CommitMacro();
    RebuildEventList();
}

std::uint16_t CMS_1_Macro::DefaultDelayValue() const
{
    // A value past 16 bits is the longest pause rather than its low bits.
    if (default_delay_edit_ == nullptr)
        return kMinEventDelayMs;
    return ClampEventDelay(LeadingInteger(default_delay_edit_->Text()));
}

// Inserts the press and release of button n, counted from 1, after the selected event. With event
// 2 selected they take 3 and 4; with none selected, 0 and 1. Room for both is checked first, so a
// press is not left without its release.
void CMS_1_Macro::InsertMouseClick(int n)
{
    if (current_macro_ == nullptr || work_count_ > kMaxMacroEvents - 2 || n < 1 || n > 5)
        return;
    const std::uint8_t code = kMouseButtonOrder[n - 1];
    const std::uint16_t delay = delay_mode_ == 1 ? DefaultDelayValue() : kMinEventDelayMs;
    insert_position_ = selected_event_ + 1;
    inserting_ = true;
    InsertEvent({code, kMacroPressed, delay});
    InsertEvent({code, kMacroReleased, delay});
    // Rebuilt while inserting_ is still set, so that the new rows are selected and revealed.
    // insert_position_ stays set afterwards because the timer reads it.
    RebuildEventList();
    CommitMacro();
    inserting_ = false;
}

void CMS_1_Macro::ShowEventEditor(bool show)
{
    if (edit_tab_ == nullptr)
        return;
    const int s = selected_event_;
    if (!show) {
        edit_tab_->Select(kNoEditorPage, ui::Notify::kNo);
        return;
    }
    if (s < 0 || s >= work_count_)
        return;
    const MacroEvent& event = work_events_[s];
    ui::Control* delay = nullptr;
    if (IsMouseButton(event.key_code)) {
        edit_tab_->Select(kMouseEditorPage, ui::Notify::kNo);
        if (mouse_combo_ != nullptr)
            mouse_combo_->Select(MouseButtonIndex(event.key_code), ui::Notify::kYes);
        delay = mouse_delay_edit_;
    } else {
        edit_tab_->Select(kKeyEditorPage, ui::Notify::kNo);
        if (action_edit_ != nullptr)
            action_edit_->SetText(KeyName(event.key_code));
        delay = delay_edit_;
    }
    if (delay == nullptr)
        return;
    const bool last = s == work_count_ - 1;
    delay->SetText(QString::number(last ? kMinEventDelayMs : std::uint16_t{event.delay_ms}));
    delay->SetEnabled(!last);
}

// The index is the combo's, 0 to 4 in the order of kMouseButtonOrder; any other is ignored before
// it can read past the array.
void CMS_1_Macro::SetMouseButton(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kMouseButtonOrder)))
        return;
    const std::uint8_t code = kMouseButtonOrder[index];
    const int s = selected_event_;
    if (action_list_ != nullptr && s >= 0 && s < action_list_->ItemCount() && s < work_count_) {
        work_events_[s].key_code = code;
        if (ui::Control* row = action_list_->ItemControl(s))
            if (ui::Control* key = row->FindChild(u"key"))
                key->SetText(KeyName(code));
    }
    CommitMacro();
}

// Both delay edits end here when they lose the focus. The clamped value goes to the selected event
// and its row; for the last event nothing is stored.
void CMS_1_Macro::OnEventDelayDone(ui::Control& edit)
{
    const std::uint16_t value = ClampEventDelay(LeadingInteger(edit.Text()));
    const int s = selected_event_;
    if (s >= 0 && s < work_count_ - 1) {
        work_events_[s].delay_ms = value;
        // The edit shows what was stored, not the typed text it was clamped from.
        edit.SetText(QString::number(value));
        if (ui::Control* row = action_list_ != nullptr ? action_list_->ItemControl(s) : nullptr)
            if (ui::Control* delay = row->FindChild(u"delay"))
                delay->SetText(QString::number(value));
    }
    CommitMacro();
}

// Only the lower bound is put right in the edit; the upper one is applied when DefaultDelayValue
// reads the text.
void CMS_1_Macro::OnDefaultDelayDone()
{
    if (default_delay_edit_ == nullptr)
        return;
    if (LeadingInteger(default_delay_edit_->Text()) < kMinEventDelayMs)
        default_delay_edit_->SetText(QString::number(kMinEventDelayMs));
}

void CMS_1_Macro::OnEditModeClicked()
{
    if (edit_check_ == nullptr)
        return;
    edit_mode_ = edit_check_->IsChecked();
    // With no event selected there is nothing to edit, so the box is unticked again, without a
    // notification that could lead back here.
    if (selected_event_ < 0) {
        edit_check_->SetChecked(false, ui::Notify::kNo);
        edit_mode_ = false;
        return;
    }
    ShowEventEditor(edit_mode_);
}

void CMS_1_Macro::OnEventSelected(int index)
{
    selected_event_ = index;
    if (edit_mode_)
        ShowEventEditor(true);
}

void CMS_1_Macro::SaveEventEditor()
{
    CommitMacro();
    edit_mode_ = false;
    // The box follows the panel it opened, so that one tick opens it again.
    if (edit_check_ != nullptr)
        edit_check_->SetChecked(false, ui::Notify::kNo);
    if (edit_tab_ != nullptr)
        edit_tab_->Select(kNoEditorPage, ui::Notify::kNo);
}

// reloading_ is set around the load so that RebuildEventList returns to the row where the last
// recording began, if there is one, rather than to the last row. It must be cleared afterwards, or
// later rebuilds would go there too.
void CMS_1_Macro::CancelEventEditor()
{
    reloading_ = true;
    edit_mode_ = false;
    if (edit_check_ != nullptr)
        edit_check_->SetChecked(false, ui::Notify::kNo);
    if (edit_tab_ != nullptr)
        edit_tab_->Select(kNoEditorPage, ui::Notify::kNo);
    if (current_macro_index_ >= 0)
        LoadMacro(current_macro_index_);
    reloading_ = false;
}

// Mode 0 times events by the clock, 1 gives the default pause and 2 the minimum; the numbers are
// also the positions in delay_mode_btns_.
void CMS_1_Macro::SetDelayMode(int mode)
{
    delay_mode_ = mode;
    // The chosen mode stays marked, so the user sees how the next recording will time events.
    for (int i = 0; i < 3; ++i) {
        if (delay_mode_btns_[i] == nullptr)
            continue;
        delay_mode_btns_[i]->widget().setProperty("current", i == mode);
        delay_mode_btns_[i]->widget().update();
    }
}

} // namespace velmorant
