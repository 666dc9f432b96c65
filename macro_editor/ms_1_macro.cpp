/*
 * Connects the macro page's controls to the editor and looks after the list of macros: loading,
 * storing, adding, deleting and renaming them. The constructor registers the handlers, OnSkinReady
 * finds the controls, and from then on Notify sends each notification to its handler. Edits are
 * made on a working copy of the events; LoadMacro fills it from the current macro and CommitMacro
 * writes it back and saves. Rows of the macro list are used as indices into macros_, so the two
 * must keep the same order.
 */
#include "macro_editor/ms_1_macro.h"

#include "dialogs/msg_wnd.h"
#include "macro/macro_slots.h"
#include "macro_editor/key_guard.h"
#include "profile/name_rules.h"
#include "ui/control.h"
#include "ui/notify_map.h"
#include "ui/resource_manager.h"

#include <QLatin1StringView>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <span>

namespace velmorant {

namespace {

// A macro name as a control shows it.
QString NameText(const MacroRecord& macro)
{
    // fromUtf16 copies the text, so the result outlives the local string.
    const std::u16string name = macro.name.text();
    return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
}

// Counts milliseconds on a clock that changes of the system time do not move. The cut to 32 bits
// wraps after about 49.7 days, which the unsigned difference in OnHookEvent allows for.
std::uint32_t SteadyTickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

// The services parameter has been moved from by the time memory_ is set, so memory_ is taken from
// services_. For that, services_ has to be declared before memory_.
CMS_1_Macro::CMS_1_Macro(MacroList& macros, HookTable* hook_table, MacroEditorServices services)
    : DialogWindow(QStringLiteral("MS_1_Macro"), QStringLiteral("MS/MS_1/ms_1_macropage.xml")),
      macros_(macros), services_(std::move(services)),
      memory_(services_.memory != nullptr ? *services_.memory : own_memory_),
      hook_(hook_table, Handle()), notify_map_(std::make_unique<ui::NotifyMap>())
{
    // Now() calls the clock without a check, so there must be one.
    if (!services_.tick_count)
        services_.tick_count = SteadyTickCount;
    BuildNotifyMap();
}

// Defined here, where KeyGuard and NotifyMap are complete types, as their unique_ptr members need.
CMS_1_Macro::~CMS_1_Macro() = default;

ui::Control* CMS_1_Macro::Find(const char* name)
{
    return FindControl(QString::fromLatin1(name));
}

QString CMS_1_Macro::Text(const char* key) const
{
    return resources().GetText(QString::fromLatin1(key));
}

// Looks up the controls once by name; the methods work with these pointers and check them for null
// before use.
void CMS_1_Macro::OnSkinReady()
{
    macro_list_ = Find("ms_1_macro_list");
    name_edit_ = Find("ms_1_macro_name_edit");
    name_tab_ = Find("ms_1_macro_name_tab");
    mouse_event_tab_ = Find("ms_1_macro_mouse_event_tab");
    record_btn_ = Find("ms_1_macro_record_btn");
    recording_indicator_ = Find("macro_recording_indicator");
    action_list_ = Find("ms_1_macro_action_list");
    // The positions are the mode numbers that SetDelayMode takes.
    delay_mode_btns_[0] = Find("ms_1_record_delay_btn");
    delay_mode_btns_[1] = Find("ms_1_default_delay_btn");
    delay_mode_btns_[2] = Find("ms_1_no_delay_btn");
    default_delay_edit_ = Find("ms_1_default_delay_edit");
    edit_check_ = Find("ms_1_macro_action_edit_check");
    edit_tab_ = Find("ms_1_macro_action_edit_tab");
    action_edit_ = Find("ms_1_macro_action_edit");
    delay_edit_ = Find("ms_1_macro_delay_edit");
    mouse_combo_ = Find("ms_1_macro_mouse_action_combo");
    mouse_delay_edit_ = Find("ms_1_macro_mouseaction_delay_edit");

    // Switching or changing the macro under a recording would mix the two, and typing into a
    // file dialog would type into the macro.
    static constexpr const char* kLocked[] = {
        "ms_1_macro_list",
        "ms_1_macro_name_edit",
        "ms_1_macro_add_btn",
        "ms_1_macro_delete_btn",
        "ms_1_macro_insert_mouse_btn",
        "ms_1_macro_mouse_event_tab",
        "ms_1_record_delay_btn",
        "ms_1_default_delay_btn",
        "ms_1_no_delay_btn",
        "ms_1_default_delay_edit",
        "ms_1_macro_up_btn",
        "ms_1_macro_down_btn",
        "ms_1_macro_delete_action_btn",
        "ms_1_macro_clear_action_btn",
        "ms_1_macro_action_edit_check",
        "ms_1_macro_action_edit_tab",
        "ms_1_macro_save_btn",
        "ms_1_macro_cancel_btn",
        "ms_1_macro_import_btn",
        "ms_1_macro_export_btn",
    };
    // The record button is not among them, as it has to stay usable to stop the recording.
    for (const char* name : kLocked)
        if (ui::Control* control = Find(name))
            locked_while_recording_.push_back(control);
    if (record_btn_ != nullptr)
        record_btn_->SetLanguageTextMode(true);
    if (macro_list_ != nullptr) {
        // Rows are added in the order of macros_, because a row number is later used as the index
        // into it.
        macro_list_->RemoveAllItems();
        for (const auto& macro : macros_)
            macro_list_->AddItem(NameText(*macro), 22);
    }
    // A list that gets the focus first selects its first row, and no macro is current until
    // the user picks one.
    if (ui::Control* add = Find("ms_1_macro_add_btn"))
        add->SetFocus();
    key_guard_ = std::make_unique<KeyGuard>(widget());
    SetDelayMode(delay_mode_);
    ShowRecordingState();
}

void CMS_1_Macro::BuildNotifyMap()
{
    using ui::Notification;
    const auto on = [this](const char* type, const char* sender, ui::NotifyMap::Handler handler) {
        notify_map_->On(QString::fromLatin1(type), QString::fromLatin1(sender), std::move(handler));
    };
    on("click", "", [this](const Notification& n) { OnClick(n); });
    on("checkclick", "ms_1_macro_record_btn", [this](const Notification&) { OnRecordClicked(); });
    on("checkclick", "ms_1_macro_action_edit_check",
       [this](const Notification&) { OnEditModeClicked(); });
    on("checkclick", "ms_1_macro_insert_mouse_btn",
       [this](const Notification& n) { ShowNamePanel(n.wparam != 0); });
    on("killfocus", "ms_1_macro_name_edit", [this](const Notification&) { RenameMacro(); });
    on("killfocus", "ms_1_macro_delay_edit",
       [this](const Notification& n) { OnEventDelayDone(*n.sender); });
    on("killfocus", "ms_1_macro_mouseaction_delay_edit",
       [this](const Notification& n) { OnEventDelayDone(*n.sender); });
    on("killfocus", "ms_1_default_delay_edit",
       [this](const Notification&) { OnDefaultDelayDone(); });
    on("killfocus", "ms_1_macro_action_edit",
       [this](const Notification&) { OnCaptureFocus(false); });
    on("setfocus", "ms_1_macro_action_edit", [this](const Notification&) { OnCaptureFocus(true); });
    on("itemselect", "ms_1_macro_list", [this](const Notification& n) {
        // Set before the load, since CommitMacro and CancelEventEditor reload by this index.
        current_macro_index_ = static_cast<int>(n.wparam);
        LoadMacro(current_macro_index_);
    });
    on("itemselect", "ms_1_macro_action_list",
       [this](const Notification& n) { OnEventSelected(static_cast<int>(n.wparam)); });
    on("itemselect", "ms_1_macro_mouse_action_combo",
       [this](const Notification& n) { SetMouseButton(static_cast<int>(n.wparam)); });
    on("mouseenter", "ms_1_macro_record_btn",
       [this](const Notification&) { hook_.SetMouseButtons(false); });
    on("mouseleave", "ms_1_macro_record_btn",
       [this](const Notification&) { hook_.SetMouseButtons(true); });
    on("timer", "", [this](const Notification& n) { OnRevealTimer(static_cast<int>(n.wparam)); });
}

void CMS_1_Macro::Notify(const ui::Notification& notification)
{
    notify_map_->Dispatch(notification);
}

// Finds the action by the sender's name; names not in the table are ignored. The lambdas capture
// nothing, which lets them be plain function pointers in a constant table, so the editor is passed
// to them as an argument.
void CMS_1_Macro::OnClick(const ui::Notification& notification)
{
    struct Action {
        const char* sender;
        void (*run)(CMS_1_Macro&);
    };
    static constexpr Action kActions[] = {
        {"btn_exit", [](CMS_1_Macro& e) { e.Close(1); }},
        {"ms_1_macro_add_btn", [](CMS_1_Macro& e) { e.AddMacro(); }},
        {"ms_1_macro_delete_btn", [](CMS_1_Macro& e) { e.DeleteMacro(); }},
        {"ms_1_macro_up_btn", [](CMS_1_Macro& e) { e.MoveEventUp(); }},
        {"ms_1_macro_down_btn", [](CMS_1_Macro& e) { e.MoveEventDown(); }},
        {"ms_1_macro_delete_action_btn", [](CMS_1_Macro& e) { e.DeleteEvent(); }},
        {"ms_1_macro_clear_action_btn", [](CMS_1_Macro& e) { e.ClearEvents(); }},
        {"ms_1_macro_import_btn", [](CMS_1_Macro& e) { e.ImportMacro(); }},
        {"ms_1_macro_export_btn", [](CMS_1_Macro& e) { e.ExportMacro(); }},
        {"ms_1_macro_key1_btn", [](CMS_1_Macro& e) { e.InsertMouseClick(1); }},
        {"ms_1_macro_key2_btn", [](CMS_1_Macro& e) { e.InsertMouseClick(2); }},
        {"ms_1_macro_key3_btn", [](CMS_1_Macro& e) { e.InsertMouseClick(3); }},
        {"ms_1_macro_key4_btn", [](CMS_1_Macro& e) { e.InsertMouseClick(4); }},
        {"ms_1_macro_key5_btn", [](CMS_1_Macro& e) { e.InsertMouseClick(5); }},
        {"ms_1_macro_save_btn", [](CMS_1_Macro& e) { e.SaveEventEditor(); }},
        {"ms_1_macro_cancel_btn", [](CMS_1_Macro& e) { e.CancelEventEditor(); }},
        {"ms_1_record_delay_btn", [](CMS_1_Macro& e) { e.SetDelayMode(0); }},
        {"ms_1_default_delay_btn", [](CMS_1_Macro& e) { e.SetDelayMode(1); }},
        {"ms_1_no_delay_btn", [](CMS_1_Macro& e) { e.SetDelayMode(2); }},
    };
    if (notification.sender == nullptr)
        return;
    const QString sender = notification.sender->Name();
    for (const Action& action : kActions) {
        if (sender == QLatin1StringView(action.sender)) {
            action.run(*this);
            return;
        }
    }
}

void CMS_1_Macro::OnDestroy()
{
    // Closing during a recording keeps what was recorded, as a stop would.
    if (recording_)
        StopRecording();
    hook_.StopCapture();
}

// Copies a stored macro into the working events and shows it. An index out of range leaves no
// current macro, so a later commit stores nothing.
void CMS_1_Macro::LoadMacro(int index)
{
    if (macros_.empty() || index < 0 || index >= static_cast<int>(macros_.size())) {
        current_macro_ = nullptr;
        return;
    }
    // The list holds its records through pointers, so this one stays valid while others are added
    // or removed.
    current_macro_ = macros_[static_cast<std::size_t>(index)].get();
    std::copy(std::begin(current_macro_->events), std::end(current_macro_->events), work_events_);
    work_count_ = current_macro_->event_count;
    // An insertion belongs to the macro it was made in.
    inserting_ = false;
    if (work_count_ == 0)
        selected_event_ = -1;
    if (name_edit_ != nullptr)
        name_edit_->SetText(NameText(*current_macro_));
    RebuildEventList();
}

// Stores the working events in the current macro and saves the whole list. The edits end here, so
// the slot limit is checked in one place: a result over kMaxMacroSlots is dropped by loading the
// stored macro again, which also puts the rows back.
void CMS_1_Macro::CommitMacro()
{
    const int slots =
        CountMacroSlots(std::span(work_events_, static_cast<std::size_t>(work_count_)));
    if (slots > kMaxMacroSlots) {
        if (current_macro_index_ >= 0)
            LoadMacro(current_macro_index_);
        return;
    }
    if (current_macro_ == nullptr)
        return;
    // The whole array is copied, so event_count must be written with it to say how much of it is
    // used.
    std::copy(std::begin(work_events_), std::end(work_events_), current_macro_->events);
    current_macro_->event_count = work_count_;
    SaveMacroList();
}

// A save function given by the services takes the place of writing to the data folder.
void CMS_1_Macro::SaveMacroList()
{
    if (services_.save_macros)
        services_.save_macros();
    else
        SaveMacros(services_.data_folder, macros_);
}

// Selecting the row notifies the itemselect handler, which loads the macro and makes it current.
// The macro must therefore already be the last one in macros_, or the row would load another.
void CMS_1_Macro::AppendMacroRow(const MacroRecord& macro)
{
    if (macro_list_ == nullptr)
        return;
    const int row = macro_list_->AddItem(NameText(macro), 30);
    macro_list_->Select(row, ui::Notify::kYes);
    macro_list_->ScrollToEnd();
}

void CMS_1_Macro::AddMacro()
{
    const QString base = Text("add_macro_text");
    const MacroRecord& macro = AppendNewMacro(macros_, base.toStdU16String());
    SaveMacroList();
    AppendMacroRow(macro);
}

// Deletes the selected macro once the message box returns 1. The next macro takes its row, or the
// one before if it was the last: of 3 macros, deleting 2 selects 1, and deleting 0 selects 0
// again.
void CMS_1_Macro::DeleteMacro()
{
    if (ShowMessageBox(*this, QStringLiteral("warning_title_text"),
                       QStringLiteral("delete_macro_text")) != 1 ||
        macro_list_ == nullptr)
        return;
    const int index = macro_list_->SelectedIndex();
    if (index < 0 || index >= static_cast<int>(macros_.size()))
        return;
    // Cleared before the record leaves the list, or current_macro_ would point at a deleted record
    // until the next load.
    if (current_macro_ == macros_[static_cast<std::size_t>(index)].get())
        current_macro_ = nullptr;
    macros_.erase(macros_.begin() + index);
    SaveMacroList();
    // Record and row go together, so that the row numbers still match macros_.
    macro_list_->RemoveItem(index);
    if (!macros_.empty()) {
        macro_list_->Select(std::min(index, static_cast<int>(macros_.size()) - 1),
                            ui::Notify::kYes);
        return;
    }
    // Nothing is left to edit: the editor shows no macro rather than the deleted one's events.
    current_macro_ = nullptr;
    current_macro_index_ = -1;
    selected_event_ = -1;
    work_count_ = 0;
    if (name_edit_ != nullptr)
        name_edit_->SetText(QString());
    RebuildEventList();
}

void CMS_1_Macro::RenameMacro()
{
    if (current_macro_ == nullptr || name_edit_ == nullptr)
        return;
    const std::u16string wanted = name_edit_->Text().toStdU16String();
    if (EqualIgnoringCase(current_macro_->name, wanted))
        return;
    // A name already in the list is refused, and the edit goes back to the stored one.
    if (NameExists(macros_, wanted)) {
        name_edit_->SetText(NameText(*current_macro_));
        return;
    }
    current_macro_->name.set(wanted);
    CommitMacro();
    // CommitMacro may reload the macro, and that can leave current_macro_ null, so it is checked
    // again. The row shows the stored name, not the typed text.
    if (macro_list_ != nullptr && current_macro_ != nullptr)
        macro_list_->SetItemText(current_macro_index_, NameText(*current_macro_));
}

// The mouse panel takes the place of the name panel, so showing one hides the other.
void CMS_1_Macro::ShowNamePanel(bool mouse_panel)
{
    if (mouse_event_tab_ != nullptr)
        mouse_event_tab_->SetVisible(mouse_panel);
    if (name_tab_ != nullptr)
        name_tab_->SetVisible(!mouse_panel);
}

} // namespace velmorant
