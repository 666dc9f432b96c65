#pragma once

#include "dialogs/dialog_window.h"
#include "macro/macro_store.h"
#include "macro_editor/editor_hook.h"
#include "profile/macro_event.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace velmorant {

class KeyGuard;
class KeyboardLayout;
struct HookTable;

class FileDialogs;

namespace ui {
class Control;
class NotifyMap;
} // namespace ui

// What the recorder remembers across every editor window of a run: the last hook event it took,
// so that a held key's repeats are dropped, and when the last event was recorded.
struct RecorderMemory {
    std::uintptr_t last_hook_message = 0;
    std::intptr_t last_hook_param = 0;
    std::uint32_t last_event_tick = 0;
};

// What the editor needs from the program around it, all owned by the caller.
struct MacroEditorServices {
    std::filesystem::path data_folder;
    const KeyboardLayout* layout = nullptr;
    FileDialogs* file_dialogs = nullptr;
    RecorderMemory* memory = nullptr;
    // Saves the macro list and tells the user when that fails; unset, the list is saved in the
    // data folder and a failure goes untold.
    std::function<void()> save_macros;
    // Milliseconds of a steady clock, low 32 bits; the delays of a recording are its differences.
    std::function<std::uint32_t()> tick_count;
};

// The macro editor: the macro list, the events of the current macro, recording them through the
// input hook, and single-macro files. Every change is stored in `macros` and macro.data at once.
// Modal, on the page's stack.
class CMS_1_Macro final : public DialogWindow {
public:
    CMS_1_Macro(MacroList& macros, HookTable* hook_table, MacroEditorServices services);
    ~CMS_1_Macro() override;

    // Read by tests and the page after the window closed.
    int current_macro_index() const { return current_macro_index_; }
    int selected_event() const { return selected_event_; }
    int work_count() const { return work_count_; }
    bool recording() const { return recording_; }
    bool hook_installed() const { return hook_.installed(); }

protected:
    void OnSkinReady() override;
    void Notify(const ui::Notification& notification) override;
    void OnClick(const ui::Notification& notification) override;
    std::intptr_t HandleCustomMessage(std::uint32_t message, std::uintptr_t wparam,
                                      std::intptr_t lparam, bool& handled) override;
    void OnDestroy() override;

private:
    ui::Control* Find(const char* name);
    void BuildNotifyMap();
    QString Text(const char* key) const;
    // The name a row or the key edit shows for a macro key code.
    QString KeyName(std::uint8_t code) const;

    // The macro list (ms_1_macro.cpp).
    void LoadMacro(int index);
    void CommitMacro();
    void AddMacro();
    void DeleteMacro();
    void RenameMacro();
    void AppendMacroRow(const MacroRecord& macro);
    void SaveMacroList();
    void ShowNamePanel(bool mouse_panel);

    // The event list (event_list.cpp).
    void RebuildEventList();
    void FillRow(int index, bool swapped);
    void RefreshEventRows(int a, int b);
    void InsertEvent(const MacroEvent& event);
    void MoveEventUp();
    void MoveEventDown();
    void DeleteEvent();
    void ClearEvents();
    void InsertMouseClick(int n);
    void ShowEventEditor(bool show);
    void SetMouseButton(int index);
    void SaveEventEditor();
    void CancelEventEditor();
    void OnEventDelayDone(ui::Control& edit);
    void OnDefaultDelayDone();
    void OnEditModeClicked();
    void OnEventSelected(int index);
    void OnRevealTimer(int id);
    std::uint16_t DefaultDelayValue() const;
    void SetDelayMode(int mode);

    // Recording and key capture (macro_recording.cpp).
    void OnRecordClicked();
    void StartRecording();
    void StopRecording();
    void OnHookEvent(std::uintptr_t m, std::intptr_t p);
    void OnCaptureFocus(bool gained);
    void OnCapturedKey(std::uintptr_t m);
    void ShowRecordingState();
    bool AtRecordingLimit() const;
    std::uint32_t Now() const;

    // Single-macro files (macro_exchange.cpp).
    void ExportMacro();
    void ImportMacro();

    MacroList& macros_;
    MacroEditorServices services_;
    RecorderMemory own_memory_;
    RecorderMemory& memory_;
    EditorHook hook_;
    std::unique_ptr<ui::NotifyMap> notify_map_;
    std::unique_ptr<KeyGuard> key_guard_;

    MacroRecord* current_macro_ = nullptr;
    int current_macro_index_ = -1;
    MacroEvent work_events_[kMaxMacroEvents] = {};
    int work_count_ = 0;
    int selected_event_ = -1;
    int insert_position_ = -1;
    int record_start_ = -1;
    bool inserting_ = false;
    int delay_mode_ = 1;
    std::uint16_t default_delay_ = 10;
    bool recording_ = false;
    bool have_previous_ = false;
    bool route_recording_ = false;
    bool route_capture_ = false;
    bool edit_mode_ = false;
    bool reloading_ = false;

    ui::Control* macro_list_ = nullptr;
    ui::Control* name_edit_ = nullptr;
    ui::Control* name_tab_ = nullptr;
    ui::Control* mouse_event_tab_ = nullptr;
    ui::Control* record_btn_ = nullptr;
    ui::Control* recording_indicator_ = nullptr;
    ui::Control* action_list_ = nullptr;
    ui::Control* delay_mode_btns_[3] = {};
    ui::Control* default_delay_edit_ = nullptr;
    ui::Control* edit_check_ = nullptr;
    ui::Control* edit_tab_ = nullptr;
    ui::Control* action_edit_ = nullptr;
    ui::Control* delay_edit_ = nullptr;
    ui::Control* mouse_combo_ = nullptr;
    ui::Control* mouse_delay_edit_ = nullptr;
    // What a recording leaves alone: every control but the record button and the exit.
    std::vector<ui::Control*> locked_while_recording_;
};

} // namespace velmorant
