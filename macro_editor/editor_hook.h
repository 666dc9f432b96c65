#pragma once

#include "abi/window_handle.h"

namespace velmorant {

struct HookTable;

// The input hook as the macro editor uses it: installed only for a recording or while the key
// edit has the focus, and removed when either ends and when the editor goes, whatever path it
// takes. Every call is skipped while the hook library is not loaded.
class EditorHook {
public:
    EditorHook(HookTable* table, VelmorantWindow window);
    ~EditorHook();
    EditorHook(const EditorHook&) = delete;
    EditorHook& operator=(const EditorHook&) = delete;

    enum class Use { kNone, kRecording, kCapture };

    void StartRecording();
    void StopRecording();
    // While recording: the pointer over the record button keeps its clicks out of the macro.
    void SetMouseButtons(bool on);
    void StartCapture();
    void StopCapture();
    // What the hook is installed for now.
    Use use() const { return use_; }
    bool installed() const { return use_ != Use::kNone; }

private:
    HookTable* table_;
    VelmorantWindow window_;
    Use use_ = Use::kNone;
};

} // namespace velmorant
