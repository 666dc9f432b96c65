/*
 * Records hook events into the working macro and takes single keys for the key edit.
 * OnRecordClicked settles where the events go, StartRecording installs the hook, and its messages
 * arrive in HandleCustomMessage, which passes them to OnHookEvent or OnCapturedKey by the route
 * flags. An event's delay_ms is the pause after it, so it is filled in only when the next event
 * comes. StopRecording removes the hook and commits what was recorded.
 */
#include "abi/messages.h"
#include "keys/key_conversion.h"
#include "macro/macro_slots.h"
#include "macro_editor/hook_macro_event.h"
#include "macro_editor/key_guard.h"
#include "macro_editor/ms_1_macro.h"
#include "ui/control.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace velmorant {

std::uint32_t CMS_1_Macro::Now() const
{
    return services_.tick_count();
}

bool CMS_1_Macro::AtRecordingLimit() const
{
    const auto recorded = std::span(work_events_, static_cast<std::size_t>(work_count_));
    return work_count_ >= kMaxMacroEvents || CountMacroSlots(recorded) >= kRecordingSlotLimit;
}

void CMS_1_Macro::OnRecordClicked()
{
    // AddMacro selects its new row, and the load that follows sets current_macro_. If it is still
    // null after that, the box is unticked below and no recording starts.
    if (current_macro_ == nullptr)
        AddMacro();
    if (recording_) {
        StopRecording();
        return;
    }
    if (current_macro_ == nullptr) {
        ShowRecordingState();
        return;
    }
    if (selected_event_ < 0) {
        std::fill(std::begin(work_events_), std::end(work_events_), MacroEvent{});
        work_count_ = 0;
        insert_position_ = record_start_ = -1;
        inserting_ = false;
        // The events being replaced leave the list now, not with the first new one.
        RebuildEventList();
    } else {
        insert_position_ = record_start_ = selected_event_ + 1;
        inserting_ = true;
    }
    StartRecording();
}

void CMS_1_Macro::StartRecording()
{
    recording_ = true;
    have_previous_ = true;
    // Read once; the edit is locked until the recording ends.
    default_delay_ = DefaultDelayValue();
    route_recording_ = true;
    route_capture_ = false;
    ShowRecordingState();
    hook_.StartRecording();
    // Clicks pass once the pointer leaves the record button; a recording started from the
    // keyboard, with the pointer elsewhere, takes them at once.
    if (record_btn_ != nullptr && !record_btn_->widget().underMouse())
        hook_.SetMouseButtons(true);
    // Set last, so that the time spent installing the hook is not counted in the first pause.
    memory_.last_event_tick = Now();
}

void CMS_1_Macro::StopRecording()
{
    memory_.last_event_tick = 0;
    recording_ = false;
    hook_.StopRecording();
    ShowRecordingState();
    have_previous_ = false;
    CommitMacro();
}

void CMS_1_Macro::ShowRecordingState()
{
    if (record_btn_ != nullptr) {
        record_btn_->SetText(recording_ ? QStringLiteral("stop_recording_text")
                                        : QStringLiteral("start_recording_text"));
        record_btn_->SetChecked(recording_, ui::Notify::kNo);
    }
    if (recording_indicator_ != nullptr)
        recording_indicator_->SetVisible(recording_);
    for (ui::Control* control : locked_while_recording_)
        control->SetEnabled(!recording_);
    if (key_guard_ != nullptr)
        key_guard_->SetActive(recording_);
}

std::intptr_t CMS_1_Macro::HandleCustomMessage(std::uint32_t message, std::uintptr_t wparam,
                                               std::intptr_t lparam, bool& handled)
{
    handled = false;
    if (message != MSG_HOOK_EVENT)
        return 0;
    // Events still queued when the hook was removed are dropped with it.
    if (route_recording_) {
        if (recording_)
            OnHookEvent(wparam, lparam);
    } else if (route_capture_ && hook_.use() == EditorHook::Use::kCapture) {
        OnCapturedKey(wparam);
    }
    return 0;
}

void CMS_1_Macro::OnHookEvent(std::uintptr_t m, std::intptr_t p)
{
    // A held key repeats the same message; only the first counts, so the pause is measured from
    // the press.
    if (m == memory_.last_hook_message && p == memory_.last_hook_param)
        return;
    memory_.last_hook_message = m;
    memory_.last_hook_param = p;

    // A recording can begin with the macro already full; its first event then ends it and is not
    // stored.
    if (AtRecordingLimit()) {
        StopRecording();
        return;
    }
    if (services_.layout == nullptr)
        return;
    const HookMacroEvent input = MacroEventFromHook(m, p, *services_.layout);

    // In mode 0, with events at ticks 1000 and 1120, the first event gets a pause of 120. The
    // subtraction is unsigned, so it holds when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms. Longer gaps stop at 0xFFFF.
    std::uint16_t delay = kMinEventDelayMs;
    if (have_previous_) {
        if (delay_mode_ == 0)
            delay = static_cast<std::uint16_t>(
                std::min<std::uint32_t>(Now() - memory_.last_event_tick, 0xFFFF));
        else if (delay_mode_ == 1)
            delay = default_delay_;
    }
    if (insert_position_ < 0) {
        if (work_count_ >= 1)
            work_events_[work_count_ - 1].delay_ms = delay;
    } else if (insert_position_ != record_start_) {
        work_events_[insert_position_ - 1].delay_ms = delay;
    }
    // The first event of a recording that inserts leaves the event before it its own pause.

    InsertEvent({input.key_code, input.action, delay});
    // InsertEvent has moved insert_position_ on, so the new event is one below it. Its own pause
    // is not known yet and stays at the minimum until the next event.
    const int added = insert_position_ < 0 ? work_count_ - 1 : insert_position_ - 1;
    work_events_[added].delay_ms = kMinEventDelayMs;

    memory_.last_event_tick = Now();
    have_previous_ = true;
    // Stopping at once unticks the record box while the user still sees why.
    if (AtRecordingLimit())
        StopRecording();
    RebuildEventList();
}

void CMS_1_Macro::OnCaptureFocus(bool gained)
{
    if (!gained) {
        hook_.StopCapture();
        return;
    }
    // A recording keeps its hook; the key edit takes keys only between recordings.
    if (recording_)
        return;
    // The route is switched before the hook is installed, so that its first message already goes
    // to OnCapturedKey.
    route_recording_ = false;
    route_capture_ = true;
    hook_.StartCapture();
}

// Only the key matters, not whether it went down or up, so lparam is not passed on. Without a
// layout the code is 0.
void CMS_1_Macro::OnCapturedKey(std::uintptr_t m)
{
    const std::uint8_t code =
        services_.layout != nullptr
            ? UsageFromVirtualKey(static_cast<std::uint32_t>(m), *services_.layout).usage
            : std::uint8_t{0};
    const QString name = KeyName(code);
    if (action_edit_ != nullptr)
        action_edit_->SetText(name);
    const int s = selected_event_;
    if (action_list_ != nullptr && s >= 0 && s < action_list_->ItemCount() && s < work_count_) {
        work_events_[s].key_code = code;
        if (ui::Control* row = action_list_->ItemControl(s))
            if (ui::Control* key = row->FindChild(u"key"))
                key->SetText(name);
    }
    CommitMacro();
}

} // namespace velmorant
