/*
 * Ties the settings page's controls to the profile session, the device link and the apply thread.
 * SetWindow comes first, then Init, LoadProfileList, DetectDevices and ShowConnections; at the end
 * FlushBeforeExit runs while the window still handles messages, and Shutdown after it. A control's
 * notification goes to the page's own map and, if not taken there, to the groups in turn. An apply
 * request is posted to the main window, returns through OnApplyRequest and goes on to the link,
 * whose thread runs the apply sequence. What that thread wants shown comes back as posted calls,
 * so controls are touched on the window's side only.
 */
#include "page/ms_1_page.h"

#include "abi/messages.h"
#include "device/gatt_ble_link.h"
#include "device/unavailable_ble_link.h"
#include "dialogs/msg_wnd.h"
#include "page/button_assignment_group.h"
#include "page/dpi_stages_group.h"
#include "page/lighting_group.h"
#include "page/options_group.h"
#include "page/profile_list_group.h"
#include "platform/bluez_gatt_system.h"
#include "platform/data_folder.h"
#include "platform/qt_file_dialogs.h"
#include "platform/xkb_keyboard_layout.h"
#include "profile/profile_store.h"
#include "ui/control.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <chrono>
#include <thread>

namespace velmorant {

namespace {

// Warnings and worse are logged by default; the debug lines written through this category appear
// only when the logging rules turn them on.
Q_LOGGING_CATEGORY(lcPage, "velmorant.page", QtWarningMsg)

// The lines come with their own line ends, which the log adds again.
void BleOutput(std::string_view line)
{
    // "ready\r\n" loses two characters here and becomes "ready"; a line of nothing but line ends
    // becomes empty, which the first test stops at.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    // A string_view need not end in a zero byte, so the length goes along as the precision.
    qCDebug(lcBle, "%.*s", int(line.size()), line.data());
}

// The pause between two rounds of the event loop in FlushBeforeExit: it keeps the wait from
// spinning while messages are still handled promptly.
constexpr std::chrono::milliseconds kExitPollInterval{5};

constexpr std::string_view kWiredIndicator = "ms_1_wired";
constexpr std::string_view kWirelessIndicator = "ms_1_wireless";
constexpr std::string_view kBleIndicator = "ms_1_BLE";
constexpr std::string_view kSleepLabel = "ms_1_sleep_label";
constexpr std::string_view kPowerLabel = "ms_1_label_power";
constexpr std::string_view kPowerProgress = "ms_1_progress_power";
constexpr std::string_view kPowerIcon = "power_icon";
constexpr std::string_view kLightPanel = "ms_1_ver_light";
// What the bar and the icon show while no level is known.
constexpr int kNoBarValue = 0;
// Differs from a real level of 0, so the icon can tell an empty battery from an unknown one; the
// bar shows 0 for both.
constexpr int kNoIconValue = -1;

// Language keys of the power label.
constexpr std::string_view kChargingText = "charging_text";
// With "%1" for the level.
constexpr std::string_view kLevelChargingText = "level_charging_text";
// Takes the level through "%1" too. ShowBattery tests for charging first, so a level that is both
// charging and last known gets the charging text.
constexpr std::string_view kLevelLastKnownText = "level_last_known_text";
// No level reported yet.
constexpr std::string_view kNoLevelText = "—";

constexpr std::string_view kApplyRing = "apply_ring";
constexpr std::string_view kSettingsColumn = "ms_1_ver_setting";
constexpr std::string_view kApplyButton = "ms_1_apply_btn";
constexpr std::string_view kWaitingLabel = "ms_1_label_waiting";
constexpr std::string_view kSaveLine = "ms_1_save_state";
// "Saved again" goes away by itself after a while; a failure stays until it is mended.
constexpr int kSaveLineTimer = 1;
constexpr int kSavedAgainShownMs = 6000;

// Each section's switch shows its body while ticked. Showing one of the lower sections changes
// the column's height, which the main window's refresh timer lays out again.
struct Section {
    // Both views point at string literals, which live as long as the program; a copy of a Section
    // kept in a handler therefore stays valid.
    std::string_view check;
    std::string_view body;
    bool refresh;
};

// A new row needs no further code: LookUpControls caches both of its names and MapNotifications
// connects its check box.
constexpr Section kSections[] = {
    {"ms_1_check_button", "ms_1_hor_button", false},
    {"ms_1_check_profile", "ms_1_ver_profile", false},
    {"ms_1_check_power", "ms_1_ver_power", false},
    {"ms_1_check_dpi", "ms_1_ver_dpi", false},
    {"ms_1_check_light", "ms_1_ver_light", false},
    {"ms_1_check_prate", "ms_1_ver_prate", false},
    {"ms_1_check_mouse_attribute", "ms_1_ver_mouse_attribute", false},
    {"ms_1_check_power_setting", "ms_1_ver_power_setting", true},
    {"ms_1_check_lift_of_distance", "ms_1_hor_lift_of_distance", true},
    {"ms_1_check_key_debounce", "ms_1_hor_key_debounce", true},
    {"ms_1_check_ripple_control", "ms_1_hor_ripple_control", true},
    {"ms_1_check_angle_snap", "ms_1_hor_angle_snap", true},
};

// The mouse's buttons on the picture: a hotspot per button and the highlight it lights.
constexpr int kHotspots = 18;

std::string Hotspot(int button)
{
    return "ms_1_btn_key_" + std::to_string(button);
}

// Shares its number with the hotspot, which pairs the two: button 3 has "ms_1_btn_key_3" and
// "ms_1_key_control_3". Only highlights are looked up as controls; a hotspot's name serves just to
// recognise its notifications.
std::string Highlight(int button)
{
    return "ms_1_key_control_" + std::to_string(button);
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A value outside the three cases gives an empty name, which LookUpControls never registers, so
// SetVisible then does nothing.
std::string_view IndicatorName(ConnectionIndicator indicator)
{
    switch (indicator) {
    case ConnectionIndicator::Cable:
        return kWiredIndicator;
    case ConnectionIndicator::Receiver:
        return kWirelessIndicator;
    case ConnectionIndicator::Ble:
        return kBleIndicator;
    }
    return {};
}

// The check box that opens a tab and the panel it opens; HideSettingsTab needs both,
// ShowSettingsTab only the first.
struct TabNames {
    std::string_view check;
    std::string_view panel;
};

// The names must match rows of kSections, since it is through that table that LookUpControls
// caches them. A name that stands only here would not be found, and showing or hiding it would do
// nothing.
TabNames TabNamesOf(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::Light:
        return {"ms_1_check_light", kLightPanel};
    case SettingsTab::PollingRate:
        return {"ms_1_check_prate", "ms_1_ver_prate"};
    case SettingsTab::KeyDebounce:
        return {"ms_1_check_key_debounce", "ms_1_hor_key_debounce"};
    }
    return {};
}

// Settles the folder before options_ is initialised, so that everything which copies it later gets
// the final path. A folder given by the caller is kept as it is.
PageOptions WithDataFolder(PageOptions options)
{
    if (options.data_folder.empty())
        options.data_folder = GetDataFolder(options.exe_folder);
    return options;
}

} // namespace

// Members are initialised in the order of their declaration, not of this list: options_ must stay
// declared before session_, whose callback copies the folder from it. The save notice and the
// window_gone_ flag that ReportSave uses are declared before session_ as well, so they outlive it.
CMS_1_Page::CMS_1_Page(PageOptions options)
    : options_(WithDataFolder(std::move(options))),
      // Called on the apply thread too: it keeps its own copy of the folder.
      session_([this, folder = options_.data_folder](const StoreImage& image) {
          std::error_code error;
          const bool saved = SaveProfileStore(folder, image.profiles, image.head, error);
          ReportSave(ProfileStorePath(folder), error);
          return saved;
      })
{
    // The plain pointers are taken before the moves, which leave the unique_ptrs empty. They stay
    // valid while groups_ grows, because the vector moves its unique_ptrs and not the groups they
    // point to.
    auto dpi_stages = std::make_unique<DpiStagesGroup>(*this);
    auto lighting = std::make_unique<LightingGroup>(*this);
    dpi_stages_ = dpi_stages.get();
    lighting_ = lighting.get();
    AddGroup(std::move(dpi_stages));
    AddGroup(std::move(lighting));
    AddGroup(std::make_unique<OptionsGroup>(*this));
    // The hook table is handed over as a function because SetWindow sets it only after
    // construction; a plain copy made here would stay null.
    auto buttons = std::make_unique<ButtonAssignmentGroup>(ButtonAssignmentPorts{
        .context = *this,
        .macros = macros_,
        .data_folder = options_.data_folder,
        .hook_table = [this] { return hook_table_; },
        .layout = [] { return std::unique_ptr<KeyboardLayout>(XkbKeyboardLayout::Active()); },
        .save_macros = [this] { SaveMacroStore(); },
        .run_macro_editor = options_.run_macro_editor,
    });
    buttons_ = buttons.get();
    AddGroup(std::move(buttons));
    button_menu_handler_ = [this](const QString& name) { buttons_->OnButtonMenuCommand(name); };
    // Has to come before the profile list group is made, which dereferences the pointer. The page
    // owns the dialogs only when the caller passed none.
    if (options_.file_dialogs == nullptr) {
        own_file_dialogs_ = std::make_unique<QtFileDialogs>();
        options_.file_dialogs = own_file_dialogs_.get();
    }
    auto profile_list = std::make_unique<ProfileListGroup>(
        *this, ProfileListPorts{.macros = macros_,
                                .save_macros = [this] { SaveMacroStore(); },
                                .file_dialogs = *options_.file_dialogs,
                                .show_profile = [this] { ShowProfile(); }});
    profile_list_ = profile_list.get();
    AddGroup(std::move(profile_list));
    MapNotifications();
}

// Works with names alone, so it can run in the constructor, before a window or a control exists.
// What is mapped here is dispatched ahead of the groups.
void CMS_1_Page::MapNotifications()
{
    notify_map_.On(QStringLiteral("click"), ToQString(kApplyButton),
                   [this](const ui::Notification&) { RequestApply(); });
    notify_map_.On(QStringLiteral("timer"), ToQString(kSaveLine), [this](const ui::Notification&) {
        // The failing test keeps a failure on screen even if the timer of an earlier "saved again"
        // line still fires.
        if (ui::Control* line = Find(kSaveLine); line && !save_notice_.failing()) {
            line->KillTimer(kSaveLineTimer);
            line->SetVisible(false);
        }
    });
    for (const Section& section : kSections) {
        notify_map_.On(QStringLiteral("checkclick"), ToQString(section.check),
                       [this, section](const ui::Notification& notification) {
                           // wparam carries the new state of the box: 0 hides the body, any other
                           // value shows it.
                           OnCheckClick(section.body, section.refresh, notification.wparam != 0);
                       });
    }
    // Buttons count from 1 to kHotspots inclusive, as in the skin names. Each handler holds its
    // own copy of the number, since the loop variable is gone when the mouse moves.
    for (int button = 1; button <= kHotspots; ++button) {
        const QString hotspot = QString::fromStdString(Hotspot(button));
        notify_map_
            .On(QStringLiteral("mouseenter"), hotspot,
                [this, button](const ui::Notification&) { SetVisible(Highlight(button), true); })
            .On(QStringLiteral("mouseleave"), hotspot,
                [this, button](const ui::Notification&) { SetVisible(Highlight(button), false); });
    }
}

// Covers a program that did not call Shutdown itself. A page destroyed before Init has neither
// link, which Shutdown tests for.
CMS_1_Page::~CMS_1_Page()
{
    Shutdown();
}

void CMS_1_Page::SetWindow(ui::Window& window, HookTable* hook_table)
{
    window_ = &window;
    hook_table_ = hook_table;
    main_window_handle_ = window.Handle();
}

// Init calls each group once, so a group added afterwards would never get its own Init. The order
// of adding is also the order in which Notify offers notifications.
void CMS_1_Page::AddGroup(std::unique_ptr<SettingsGroup> group)
{
    groups_.push_back(std::move(group));
}

// Builds the parts in the order they depend on each other: the Bluetooth link, the device link,
// the sender, the apply sequence, the status handler, the router. The callbacks reach
// apply_sequence_ and router_ through the page when they are called, so they may be written before
// those exist but must not run before Init is through.
void CMS_1_Page::Init()
{
    LookUpControls();
    SetVisible(kLightPanel, false);
    // Shown by DetectDevices when it finds no cable: until it has looked, nothing is known.
    SetVisible(kSleepLabel, false);
    for (const auto& group : groups_)
        group->Init(*window_);

    if (options_.gatt != nullptr) {
        // The link subscribes once the profile list is loaded, after the router exists.
        ble_link_ = std::make_unique<CBleLink>(
            *options_.gatt,
            [this](std::span<const std::uint8_t> value) { router_->OnBleValueChanged(value); },
            BleOutput);
    } else {
        // Keeps ble_link_ from being null, as the device link and the sender are given a reference
        // to it in either case.
        ble_link_ = std::make_unique<UnavailableBleLink>();
    }
    link_ = std::make_unique<DeviceLink>(DeviceLinkPorts{
        .view = *this,
        .main_window = main_window_handle_,
        .wired_driver = wired_driver_,
        .receiver_driver = receiver_driver_,
        .ble_link = *ble_link_,
        .exe_folder = options_.exe_folder,
        .apply =
            [this] {
                // Runs on the apply thread. The mark is refreshed only after Apply has returned,
                // when it is settled whether something is still pending.
                apply_sequence_->Apply();
                window_->PostCall([this] { ShowPendingMark(); });
            },
        .mouse_reachable =
            [this](bool may_have_forgotten) { OnMouseReachable(may_have_forgotten); },
        .ble_mouse_present = options_.ble_mouse_present,
    });
    // The apply sequence's callback holds this reference, so link_ must outlive apply_sequence_;
    // being declared earlier, it is destroyed later.
    ConnectionState& state = link_->state();
    sender_ = std::make_unique<ReportSender>(
        state, wired_driver_, receiver_driver_, *ble_link_, clock_,
        [](std::string_view line) { qCDebug(lcPage, "%.*s", int(line.size()), line.data()); });
    // The apply runs on its own thread: what it asks of the window goes over as posted calls.
    apply_sequence_ = std::make_unique<ApplySequence>(
        session_,
        ApplyPorts{
            .awaiting_device = [&state] { return state.awaiting_device == 1; },
            .send_report = options_.send_report
                               ? options_.send_report
                               : [this](const std::uint8_t* report,
                                        int length) { return sender_->SendReport(report, length); },
            .stop_watchdog =
                [this] { window_->PostCall([this] { StopWindowTimer(TIMER_WIRELESS_WATCHDOG); }); },
            .start_watchdog =
                [this] {
                    window_->PostCall(
                        [this] { StartWindowTimer(TIMER_WIRELESS_WATCHDOG, kWirelessWatchdogMs); });
                },
            .show_apply_ring =
                [this] {
                    // Answers from the atomic flag without touching the control or waiting for the
                    // window: false when the skin has no ring, otherwise true, although the ring
                    // appears only once the posted call runs.
                    if (!has_apply_ring_)
                        return false;
                    window_->PostCall([this] { SetVisible(kApplyRing, true); });
                    return true;
                },
            .hide_apply_ring =
                [this] { window_->PostCall([this] { SetVisible(kApplyRing, false); }); },
        });
    status_handler_ = std::make_unique<StatusHandler>(*link_, *this, session_);
    router_ = std::make_unique<StatusRouter>(
        *link_, *status_handler_, *this, BleOutput,
        [](std::string_view line) { qCDebug(lcPage, "%.*s", int(line.size()), line.data()); });
}

// At start this runs before ShowConnections, so OnMouseReachable does not send anything yet for a
// mouse found here; ShowConnections does that.
void CMS_1_Page::DetectDevices()
{
    link_->DetectAtStart();
}

void CMS_1_Page::ShowConnections()
{
    // From now on OnMouseReachable sends by itself. LoadProfileList reads the flag too: a later
    // reload then ends by showing the connections again.
    connections_shown_ = true;
    link_->SetBleState(link_->state().ble_connected == 1);
    // The profile was shown before the connections were known.
    link_->RefreshModeTabs();
    SendPending();
}

void CMS_1_Page::LookUpControls()
{
    // The window logs each name its skin lacks once; a missing control is skipped from then on.
    const auto look_up = [this](std::string_view name) {
        // A control the skin lacks is stored as null. A name met twice keeps its first entry,
        // since emplace does not overwrite.
        controls_.emplace(std::string(name), window_->FindControl(ToQString(name)));
    };
    // Find knows only names registered in this function: a control used by name elsewhere in the
    // page must be added here or to kSections, or calls for it silently do nothing. The light
    // panel, for one, comes in through kSections.
    const std::string_view names[] = {
        kWiredIndicator, kWirelessIndicator, kBleIndicator, kSleepLabel,
        kPowerLabel,     kPowerProgress,     kPowerIcon,    kApplyRing,
        kSaveLine,       kSettingsColumn,    kWaitingLabel,
    };
    for (std::string_view name : names)
        look_up(name);
    for (const Section& section : kSections) {
        look_up(section.check);
        look_up(section.body);
    }
    for (int button = 1; button <= kHotspots; ++button)
        look_up(Highlight(button));
    // Set before Init makes the device link and the apply sequence, so the apply thread sees only
    // the final value.
    has_apply_ring_ = Find(kApplyRing) != nullptr;
}

// Null stands both for a control the skin lacks and for a name never registered. The map's
// transparent comparison lets a string_view be searched for without building a string.
ui::Control* CMS_1_Page::Find(std::string_view name) const
{
    const auto found = controls_.find(name);
    return found != controls_.end() ? found->second : nullptr;
}

// Fills the stores and the session first and only then shows the list and the current profile,
// which read from them.
void CMS_1_Page::LoadProfileList()
{
    const std::u16string add_profile_text =
        window_->resources().GetText(u"add_profile_text").toStdU16String();
    ProfileList profiles;
    std::vector<std::uint8_t> head;
    std::error_code save_error;
    const StoreLoad loaded = LoadProfileStore(options_.data_folder, profiles, head,
                                              add_profile_text, &save_error);
    if (loaded == StoreLoad::kMissing || loaded == StoreLoad::kRepaired)
        ReportSave(ProfileStorePath(options_.data_folder), save_error);
    // Comes before anything is shown, because the button and profile list groups were given this
    // macro list to work with.
    LoadMacros(options_.data_folder, macros_);
    // A Data folder kept although it cannot be written: said at once, not at the first change.
    const std::filesystem::path store = ProfileStorePath(options_.data_folder);
    if (const std::error_code error = FolderWriteError(store.parent_path()))
        ReportSave(store, error);
    // Load also copies the current profile into applied_profile and asks for a full apply.
    session_.Load(std::move(profiles), std::move(head));
    profile_list_->ShowList();
    ShowProfile();
    // At start the mouse is looked for afterwards, and the connections shown then.
    if (connections_shown_)
        ShowConnections();
}

void CMS_1_Page::ShowProfile()
{
    // With no profile there is no current one to show, so the groups keep what they display.
    if (session_.profile_count() == 0)
        return;
    link_->RefreshModeTabs();
    // One copy is shown to all groups, so they agree even if the session changes meanwhile.
    const ProfileData profile = session_.CurrentProfile();
    for (const auto& group : groups_)
        group->Show(profile);
}

void CMS_1_Page::OnButtonMenuCommand(const QString& name)
{
    // Calling an empty std::function would throw, and SetButtonMenuHandler may have been given
    // one.
    if (button_menu_handler_)
        button_menu_handler_(name);
}

void CMS_1_Page::SetButtonMenuHandler(std::function<void(const QString& name)> handler)
{
    // Replaces the route to the button group that the constructor set up; the two are not both
    // called.
    button_menu_handler_ = std::move(handler);
}

void CMS_1_Page::OnApplyRequest(std::uintptr_t wparam, std::intptr_t lparam)
{
    link_->RequestApply(wparam, lparam);
    // Without a transport the apply thread drops the request: the edit waits for the mouse.
    if (link_->transport() == Transport::None)
        ShowPendingMark();
}

// Ending the program must not lose an edit still waiting on the deferral timer or in the loop's
// queue: it is saved now and goes out by one last apply. The wait handles the loop's messages,
// since the 2.4 GHz acknowledgements arrive through them, and is bounded by the apply, which
// stops at the first report the mouse does not take.
void CMS_1_Page::FlushBeforeExit()
{
    if (!link_)
        return;
    // Saved before the sending starts, so the edit is on its way to the disk whether or not the
    // mouse takes the report.
    session_.SaveStore();
    // Goes straight to the link: RequestApply would only post a message, and the loop might not
    // come to it before the wait below is decided.
    if (link_->transport() != Transport::None && session_.HasPending())
        link_->RequestApply(0, 0);
    if (link_->ApplyIdle())
        return;
    while (!link_->ApplyIdle()) {
        // User input is left out so that no new edit can begin during the wait; timers, posted
        // calls and the mouse's messages are still handled.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(kExitPollInterval);
    }
    // What the last apply posted, then no watchdog left to fire into a window that is going.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    StopWindowTimer(TIMER_WIRELESS_WATCHDOG);
}

// The order matters: the apply thread ends first, since it sends through the links and drivers,
// then Bluetooth notifications stop, and the saves come last. Both links are tested because Init
// may not have run.
void CMS_1_Page::Shutdown()
{
    if (link_)
        link_->Shutdown();
    // Notifications reach the router: they stop before it goes.
    if (ble_link_)
        ble_link_->Disconnect();
    // From here on ReportSave writes to the log only, including for the two saves below.
    window_gone_ = true;
    session_.SaveStore();
    // Only a failed earlier save is repeated. Success clears the flag, so a second Shutdown does
    // not write the macros again.
    if (macros_unsaved_)
        SaveMacroStore();
}

bool CMS_1_Page::SaveMacroStore()
{
    std::error_code error;
    const bool saved = SaveMacros(options_.data_folder, macros_, error);
    // Each attempt sets the flag anew, so it speaks of the latest save only.
    macros_unsaved_ = !saved;
    ReportSave(MacroStorePath(options_.data_folder), error);
    return saved;
}

// Is called after successful saves too, since that is how a failure shown earlier gets taken back.
// The notice decides whether there is anything to tell; without a line, neither the log nor the
// window hears of it.
void CMS_1_Page::ReportSave(const std::filesystem::path& file, std::error_code error)
{
    const std::optional<SaveNotice::Line> line = save_notice_.Report(file, error);
    if (!line)
        return;
    if (line->failing)
        qWarning("velmorant: cannot save %s: %s; the change is kept and saved again later",
                 line->file.c_str(), line->reason.c_str());
    else
        qInfo("velmorant: everything is saved again");
    // The line is copied into the call, because the local one is gone by the time the window runs
    // it.
    if (!window_gone_ && window_ != nullptr)
        window_->PostCall([this, shown = *line] { ShowSaveLine(shown); });
}

void CMS_1_Page::ShowSaveLine(const SaveNotice::Line& line)
{
    ui::Control* label = Find(kSaveLine);
    if (label == nullptr)
        return;
    const ui::ResourceManager& texts = window_->resources();
    // The text set below is finished, not a language key to be looked up.
    label->SetLanguageTextMode(false);
    if (line.failing) {
        // Without this, the timer left from a "saved again" line could go off during the failure.
        label->KillTimer(kSaveLineTimer);
        // Both values go into one arg call, which replaces "%1" and "%2" in a single pass, so a
        // percent sign and digit inside the file name are not taken for a placeholder.
        label->SetText(
            texts.GetText(u"save_failed_text")
                .arg(QString::fromStdString(line.file), QString::fromStdString(line.reason)));
    } else {
        label->SetText(texts.GetText(u"save_recovered_text"));
        // Fires as a "timer" notification of this label, whose handler in MapNotifications stops
        // it and hides the line.
        label->SetTimer(kSaveLineTimer, kSavedAgainShownMs);
    }
    label->SetVisible(true);
}

void CMS_1_Page::OnMouseReachable(bool may_have_forgotten)
{
    // Must come before SendPending: a mouse that may have lost its settings needs all of them, not
    // just the latest edits, and this is what makes them pending.
    if (may_have_forgotten)
        session_.SetFullApply();
    // At start the mouse found is sent what it lacks once, as the connections are shown.
    if (connections_shown_)
        SendPending();
}

// With a transport and something pending, an apply is asked for and the mark follows when it ends.
// In the other cases only the mark changes: shown if an edit waits without a mouse, hidden if
// nothing is pending.
void CMS_1_Page::SendPending()
{
    if (link_->transport() != Transport::None && session_.HasPending())
        RequestApply();
    else
        ShowPendingMark();
}

void CMS_1_Page::ShowPendingMark()
{
    SetVisible(kWaitingLabel, session_.HasPending());
}

// The first taker ends the search: what the map handles never reaches a group, and a group that
// returns true keeps it from those after it.
void CMS_1_Page::Notify(const ui::Notification& notification)
{
    if (notify_map_.Dispatch(notification))
        return;
    for (const auto& group : groups_) {
        if (group->Notify(notification))
            return;
    }
}

void CMS_1_Page::OnCheckClick(std::string_view body, bool refresh, bool ticked)
{
    SetVisible(body, ticked);
    if (ticked && refresh)
        StartWindowTimer(TIMER_SETTINGS_REFRESH, kSettingsRefreshMs);
}

// Only posts, so the caller goes on at once; the request returns from the window's queue through
// OnApplyRequest.
void CMS_1_Page::RequestApply()
{
    window_->PostMessage(MSG_APPLY_REQUEST, 0, 0);
}

void CMS_1_Page::RequestDeferredApply(int delay_ms)
{
    // Stopping the timer first restarts the delay with each edit. With a delay of 300 ms, edits at
    // 0 and 200 ms give a first tick at 500 ms, so a quick series goes out together.
    window_->KillTimer(TIMER_DEFERRED_APPLY);
    window_->SetTimer(TIMER_DEFERRED_APPLY, delay_ms);
}

void CMS_1_Page::SetVisible(std::string_view control, bool visible)
{
    if (ui::Control* found = Find(control))
        found->SetVisible(visible);
}

// A missing control counts as hidden, just as IsSelected counts it as unticked.
bool CMS_1_Page::IsVisible(std::string_view control) const
{
    const ui::Control* found = Find(control);
    return found != nullptr && found->IsVisible();
}

void CMS_1_Page::SetSelected(std::string_view control, bool selected)
{
    // As no "checkclick" is raised, OnCheckClick does not run and the section's body stays as it
    // was; the caller has to hide it.
    if (ui::Control* found = Find(control))
        found->SetChecked(selected, ui::Notify::kNo);
}

bool CMS_1_Page::IsSelected(std::string_view control) const
{
    const ui::Control* found = Find(control);
    return found != nullptr && found->IsChecked();
}

void CMS_1_Page::SetLabelText(std::string_view control, std::string_view text)
{
    if (ui::Control* found = Find(control)) {
        found->SetLanguageTextMode(false);
        found->SetText(ToQString(text));
    }
}

void CMS_1_Page::SetLabelLanguageText(std::string_view control, std::string_view key)
{
    if (ui::Control* found = Find(control)) {
        found->SetLanguageTextMode(true);
        found->SetText(ToQString(key));
    }
}

void CMS_1_Page::SetLabelLanguageNumber(std::string_view control, std::string_view key, int number)
{
    if (ui::Control* found = Find(control)) {
        found->SetLanguageTextMode(false);
        found->SetText(window_->resources().GetText(ToQString(key)).arg(number));
    }
}

void CMS_1_Page::SetProgressValue(std::string_view control, int value)
{
    if (ui::Control* found = Find(control))
        found->SetValue(value);
}

void CMS_1_Page::ShowIndicator(ConnectionIndicator indicator, bool lit)
{
    SetVisible(IndicatorName(indicator), lit);
}

void CMS_1_Page::ShowSleepNotice(bool shown)
{
    SetVisible(kSleepLabel, shown);
}

// With level 80 the icon gets 80 in each case; the label reads "80%", or the last-known or
// charging text with 80 put in. With no level and no charging, the icon gets -1, the bar 0 and the
// label a dash.
void CMS_1_Page::ShowBattery(std::optional<int> level, ChargeState charge, bool last_known)
{
    const bool charging = charge == ChargeState::Charging;
    SetProgressValue(kPowerIcon, level.value_or(kNoIconValue));
    // While charging the bar belongs to the charge animation.
    if (!charging)
        SetProgressValue(kPowerProgress, level.value_or(kNoBarValue));
    // Without a level last_known has no effect, and every path in this block returns, so the level
    // can be dereferenced below.
    if (!level) {
        if (charging)
            SetLabelLanguageText(kPowerLabel, kChargingText);
        else
            SetLabelText(kPowerLabel, kNoLevelText);
        return;
    }
    if (charging)
        SetLabelLanguageNumber(kPowerLabel, kLevelChargingText, *level);
    else if (last_known)
        SetLabelLanguageNumber(kPowerLabel, kLevelLastKnownText, *level);
    else
        SetLabelText(kPowerLabel, std::to_string(*level) + "%");
}

void CMS_1_Page::ShowChargeFrame(int value)
{
    SetProgressValue(kPowerProgress, value);
}

// Brings back the check box only; the panel stays closed until the box is ticked.
void CMS_1_Page::ShowSettingsTab(SettingsTab tab)
{
    SetVisible(TabNamesOf(tab).check, true);
}

// Unticks the box as well as hiding it, so that a tab shown again later starts with box and panel
// both closed. The panel is hidden here explicitly because SetSelected raises no notification.
void CMS_1_Page::HideSettingsTab(SettingsTab tab)
{
    const TabNames names = TabNamesOf(tab);
    if (IsSelected(names.check))
        SetSelected(names.check, false);
    SetVisible(names.check, false);
    if (IsVisible(names.panel))
        SetVisible(names.panel, false);
}

void CMS_1_Page::ShowDpiStage(int stage)
{
    // Stages count from 1 here and from 0 in the group: stage 1 selects index 0. A stage of 0 or
    // above kDpiStages is ignored and the selection stays.
    if (stage >= 1 && stage <= kDpiStages)
        dpi_stages_->ShowStage(stage - 1);
}

void CMS_1_Page::ShowLightEffect(int effect)
{
    lighting_->ShowEffect(effect);
}

void CMS_1_Page::StartWindowTimer(std::uint32_t timer_id, int period_ms)
{
    window_->SetTimer(static_cast<int>(timer_id), period_ms);
}

void CMS_1_Page::StopWindowTimer(std::uint32_t timer_id)
{
    window_->KillTimer(static_cast<int>(timer_id));
}

void CMS_1_Page::PostToMainWindow(std::uint32_t message, std::uintptr_t wparam,
                                  std::intptr_t lparam)
{
    window_->PostMessage(message, wparam, lparam);
}

void CMS_1_Page::UpdateLightSections()
{
    lighting_->UpdateLightSections();
}

} // namespace velmorant
