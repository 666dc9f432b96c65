#pragma once

#include "abi/window_handle.h"
#include "device/ble_link.h"
#include "device/ble_presence.h"
#include "device/device_link.h"
#include "device/device_view.h"
#include "device/feature_driver.h"
#include "device/report_sender.h"
#include "device/status_handler.h"
#include "device/status_router.h"
#include "macro/macro_store.h"
#include "page/macro_editor_context.h"
#include "page/page_context.h"
#include "page/save_notice.h"
#include "page/settings_group.h"
#include "platform/clock.h"
#include "platform/gatt_system.h"
#include "platform/hook_library.h"
#include "protocol/apply_sequence.h"
#include "protocol/profile_session.h"
#include "ui/notification.h"
#include "ui/notify_map.h"

#include <QString>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmorant {

class FileDialogs;

namespace ui {
class Control;
class Window;
} // namespace ui

struct PageOptions {
    // Where the driver libraries lie.
    std::filesystem::path exe_folder;
    // Where the profile and macro stores lie; empty for GetDataFolder beside the program.
    std::filesystem::path data_folder;
    BlePresenceTest ble_mouse_present = BleMousePresentByHid;
    // The system's GATT client, which outlives the page; without one nothing goes over
    // Bluetooth LE.
    GattSystem* gatt = nullptr;
    // Where the apply thread's reports go; empty for the report sender. Tests keep them here.
    std::function<Delivery(const std::uint8_t* report, int length)> send_report;
    // Opens the macro editor; unset, its button opens nothing.
    MacroEditorRunner run_macro_editor;
    // The dialogs to choose profile files; null for the desktop's own. Outlives the page.
    FileDialogs* file_dialogs = nullptr;
};

// The settings page: not a window of its own but the receiver of the notifications of the main
// window's controls inside the virtual window "MS_1_Page". It owns the connection state, the
// driver libraries and the apply thread (through the device link), the profiles and the macros,
// and shows the current profile through its groups of controls.
class ButtonAssignmentGroup;
class DpiStagesGroup;
class LightingGroup;
class ProfileListGroup;

class CMS_1_Page final : public ui::VirtualWindow, public DeviceView, public PageContext {
public:
    explicit CMS_1_Page(PageOptions options);
    ~CMS_1_Page() override;

    CMS_1_Page(const CMS_1_Page&) = delete;
    CMS_1_Page& operator=(const CMS_1_Page&) = delete;

    // The main window, whose skin holds the page's controls and which takes its messages and
    // timers, and the hook library's entry points; before Init.
    void SetWindow(ui::Window& window, HookTable* hook_table);
    // A group of controls beside the page's own three; before Init.
    void AddGroup(std::unique_ptr<SettingsGroup> group);

    // Looks the controls up once and makes the device link, which has not looked for the mouse.
    void Init();
    // Reads the profile and macro stores, fills the profile list and shows the current profile.
    void LoadProfileList();
    // Finds the mouse (DetectAtStart); after LoadProfileList, once the first frame is out.
    void DetectDevices();
    // What LoadProfileList does once the connections are known: Bluetooth LE connected when the
    // mouse is there, the tabs that depend on the connection, the mark of what waits for it.
    void ShowConnections();
    void ShowProfile();

    // A chosen item of the button-function menu, handed on to whoever assigns buttons.
    void OnButtonMenuCommand(const QString& name);
    void SetButtonMenuHandler(std::function<void(const QString& name)> handler);

    // The main window's MSG_APPLY_REQUEST: to the apply thread.
    void OnApplyRequest(std::uintptr_t wparam, std::intptr_t lparam);

    // For the end of the program, while the window can still take the mouse's messages: saves
    // the current profile at once and, while the mouse can take it, sends what it has not taken
    // by one last apply, waiting for it.
    void FlushBeforeExit();
    // Ends the apply thread, then closes and unloads the driver libraries; last of all, saves
    // what a failed save left unsaved (told on the standard error if that fails too).
    void Shutdown();

    // Saves the macro list, shows a failure in the window (a failed save is retried at exit).
    bool SaveMacroStore();
    // The outcome of a save of one of our files, from any thread: the window's save line.
    void ReportSave(const std::filesystem::path& file, std::error_code error);

    DeviceLink& link() { return *link_; }
    StatusRouter& router() { return *router_; }
    MacroList& macros() { return macros_; }
    ButtonAssignmentGroup& buttons() { return *buttons_; }

    // ui::VirtualWindow: the page's own handlers first, then each group.
    void Notify(const ui::Notification& notification) override;

    // PageContext
    ProfileSession& session() override { return session_; }
    void RequestApply() override;
    void RequestDeferredApply(int delay_ms) override;

    // DeviceView
    void ShowIndicator(ConnectionIndicator indicator, bool lit) override;
    void ShowSleepNotice(bool shown) override;
    void ShowBattery(std::optional<int> level, ChargeState charge, bool last_known) override;
    void ShowChargeFrame(int value) override;
    void ShowSettingsTab(SettingsTab tab) override;
    void HideSettingsTab(SettingsTab tab) override;
    void ShowDpiStage(int stage) override;
    void ShowLightEffect(int effect) override;
    void UpdateLightSections() override;
    void StartWindowTimer(std::uint32_t timer_id, int period_ms) override;
    void StopWindowTimer(std::uint32_t timer_id) override;
    void PostToMainWindow(std::uint32_t message, std::uintptr_t wparam,
                          std::intptr_t lparam) override;

    // Shows or hides the control of that skin name; nothing happens when the skin lacks it.
    void SetVisible(std::string_view control, bool visible);

private:
    bool IsVisible(std::string_view control) const;
    // Check boxes; never raises a notification.
    void SetSelected(std::string_view control, bool selected);
    bool IsSelected(std::string_view control) const;
    // Switches the label to plain text and shows text.
    void SetLabelText(std::string_view control, std::string_view text);
    // Switches the label to language-text mode and shows the text of key.
    void SetLabelLanguageText(std::string_view control, std::string_view key);
    // Switches the label to plain text and shows the text of key with "%1" replaced by number.
    void SetLabelLanguageNumber(std::string_view control, std::string_view key, int number);
    void SetProgressValue(std::string_view control, int value);
    void MapNotifications();
    void LookUpControls();
    // The control of that skin name looked up by Init; null when the skin lacks it.
    ui::Control* Find(std::string_view name) const;
    void OnCheckClick(std::string_view body, bool refresh, bool ticked);
    void OnMouseReachable(bool may_have_forgotten);
    // Asks for an apply when the mouse can take reports and has not taken everything.
    void SendPending();
    // "waiting for the mouse" beside the Apply button while the mouse lacks a change.
    void ShowPendingMark();
    void ShowSaveLine(const SaveNotice::Line& line);

    PageOptions options_;
    ui::Window* window_ = nullptr;
    HookTable* hook_table_ = nullptr;
    VelmorantWindow main_window_handle_{};
    std::map<std::string, ui::Control*, std::less<>> controls_;
    // Read by the apply thread: fixed once the controls are looked up.
    std::atomic<bool> has_apply_ring_{false};

    SaveNotice save_notice_;
    // Set by Shutdown: the window takes no more posted calls, a failed save goes to the log.
    std::atomic<bool> window_gone_{false};
    ProfileSession session_;
    MacroList macros_;
    bool macros_unsaved_ = false;
    // ShowConnections has run: a mouse that becomes reachable is sent what it lacks at once.
    bool connections_shown_ = false;
    CFeatureDriver wired_driver_;
    CFeatureDriver receiver_driver_;
    std::unique_ptr<BleLink> ble_link_;
    SystemClock clock_;
    std::unique_ptr<DeviceLink> link_;
    std::unique_ptr<ReportSender> sender_;
    std::unique_ptr<ApplySequence> apply_sequence_;
    std::unique_ptr<StatusHandler> status_handler_;
    std::unique_ptr<StatusRouter> router_;

    std::vector<std::unique_ptr<SettingsGroup>> groups_;
    // Owned by groups_: the status words that the mouse sends select through them.
    DpiStagesGroup* dpi_stages_ = nullptr;
    LightingGroup* lighting_ = nullptr;
    ButtonAssignmentGroup* buttons_ = nullptr;
    std::unique_ptr<FileDialogs> own_file_dialogs_;
    ProfileListGroup* profile_list_ = nullptr;
    std::function<void(const QString& name)> button_menu_handler_;
    ui::NotifyMap notify_map_;
};

} // namespace velmorant
