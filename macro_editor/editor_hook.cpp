/*
 * Switches the keyboard and mouse hooks of the hook library for one editor window. The field use_
 * says whether they serve a recording, a capture or nothing, and each stop method acts only on its
 * own use. Starting a recording ends a capture first, but a capture never interrupts a recording.
 */
#include "macro_editor/editor_hook.h"

#include "platform/hook_library.h"

namespace velmorant {

namespace {

template <typename Function, typename... Arguments>
void Call(Function function, Arguments... arguments)
{
    // A null entry in the table is skipped, and the calls after it still run.
    if (function != nullptr)
        function(arguments...);
}

} // namespace

EditorHook::EditorHook(HookTable* table, VelmorantWindow window) : table_(table), window_(window) {}

EditorHook::~EditorHook()
{
    if (use_ == Use::kRecording)
        StopRecording();
    else if (use_ == Use::kCapture)
        StopCapture();
    // A hook of another window of ours may have been replaced by ours; nothing must reach this
    // window once it goes.
    if (table_ != nullptr)
        Call(table_->removehook);
}

void EditorHook::StartRecording()
{
    if (use_ == Use::kCapture)
        StopCapture();
    // Set before the table test, so the state is tracked even without a hook table.
    use_ = Use::kRecording;
    if (table_ == nullptr)
        return;
    Call(table_->installhook, &window_);
    Call(table_->enablehook, 1);
    Call(table_->mousewheelenable, 0);
}

void EditorHook::StopRecording()
{
    if (use_ != Use::kRecording)
        return;
    use_ = Use::kNone;
    if (table_ == nullptr)
        return;
    Call(table_->removehook);
    Call(table_->removemousehook);
    Call(table_->enablemousehook, 0);
    Call(table_->enablehook, 0);
    Call(table_->mousewheelenable, 0);
}

void EditorHook::SetMouseButtons(bool on)
{
    // The mouse hook can be switched only while recording; StopRecording turns it off again.
    if (use_ == Use::kRecording && table_ != nullptr)
        Call(table_->enablemousehook, on ? 1 : 0);
}

void EditorHook::StartCapture()
{
    if (use_ != Use::kNone)
        return;
    use_ = Use::kCapture;
    if (table_ == nullptr)
        return;
    Call(table_->installhook, &window_);
    Call(table_->enablehook, 1);
}

void EditorHook::StopCapture()
{
    if (use_ != Use::kCapture)
        return;
    use_ = Use::kNone;
    if (table_ == nullptr)
        return;
    Call(table_->removehook);
    Call(table_->enablehook, 0);
}

} // namespace velmorant
