#include "page/ms_1_page.h"

#include "device/device_controls.h"
#include "dialogs/msg_wnd.h"
#include "platform/messages.h"
#include "profile/data_folder.h"
#include "profile/profile_store.h"
#include "ui/control.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QLoggingCategory>

#include <iostream>

namespace velmorant {

namespace {

Q_LOGGING_CATEGORY(lcPage, "velmorant.page", QtWarningMsg)

constexpr int kProfileRowHeight = 22;

constexpr std::string_view kProfileList = "ms_1_list_profile";
constexpr std::string_view kApplyRing = "apply_ring";
constexpr std::string_view kSettingsColumn = "ms_1_ver_setting";
constexpr std::string_view kLiftOffSwitch = "ms_1_check_lift_of_distance";

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string DpiStageOption(int stage)
{
    return std::string(kDpiStageOptionPrefix) + std::to_string(stage);
}

PageOptions WithDataFolder(PageOptions options)
{
    if (options.data_folder.empty())
        options.data_folder = GetDataFolder(options.exe_folder);
    return options;
}

void PostFromDriver(void* context, std::uint32_t message, std::uintptr_t wparam,
                    std::intptr_t lparam)
{
    static_cast<ui::Window*>(context)->PostMessage(message, wparam, lparam);
}

} // namespace

CMS_1_Page::CMS_1_Page(PageOptions options)
    : options_(WithDataFolder(std::move(options))),
      // Called on the apply thread too: it keeps its own copy of the folder.
      session_([folder = options_.data_folder](const StoreImage& image) {
          return SaveProfileStore(folder, image.profiles, image.head);
      })
{
    notify_map_.On(QStringLiteral("timer"), ToQString(kPowerProgress),
                   [this](const ui::Notification& notification) { OnTimer(notification); });
}

CMS_1_Page::~CMS_1_Page()
{
    Shutdown();
}

void CMS_1_Page::SetWindow(ui::Window& window, HookTable* hook_table)
{
    window_ = &window;
    hook_table_ = hook_table;
    main_window_handle_ = {PostFromDriver, &window};
}

void CMS_1_Page::AddGroup(std::unique_ptr<SettingsGroup> group)
{
    groups_.push_back(std::move(group));
}

void CMS_1_Page::Init()
{
    LookUpControls();
    SetVisible(kLiftOffSwitch, false);
    SetVisible(kLightPanel, false);
    for (const auto& group : groups_)
        group->Init(*window_);

    link_ = std::make_unique<DeviceLink>(DeviceLinkPorts{
        .view = *this,
        .main_window = main_window_handle_,
        .wired_driver = wired_driver_,
        .receiver_driver = receiver_driver_,
        .ble_link = ble_link_,
        .clock = clock_,
        .exe_folder = options_.exe_folder,
        .apply = [this] { apply_sequence_->Apply(); },
        .ble_mouse_present = options_.ble_mouse_present,
    });
    ConnectionState& state = link_->state();
    sender_ = std::make_unique<ReportSender>(state, wired_driver_, receiver_driver_, ble_link_,
                                             clock_, [](std::string_view line) {
                                                 qCDebug(lcPage, "%.*s", int(line.size()), line.data());
                                             });
    // The apply runs on its own thread: what it asks of the window goes over as posted calls.
    apply_sequence_ = std::make_unique<ApplySequence>(
        session_,
        ApplyPorts{
            .awaiting_device = [&state] { return state.awaiting_device == 1; },
            .send_report = [this](const std::uint8_t* report, int length) {
                return sender_->SendReport(report, length);
            },
            .stop_watchdog = [this] {
                window_->PostCall([this] { StopWindowTimer(TIMER_WIRELESS_WATCHDOG); });
            },
            .start_watchdog = [this] {
                window_->PostCall([this] {
                    StartWindowTimer(TIMER_WIRELESS_WATCHDOG, kWirelessWatchdogMs);
                });
            },
            .show_apply_ring = [this] {
                if (!has_apply_ring_)
                    return false;
                window_->PostCall([this] { SetVisible(kApplyRing, true); });
                return true;
            },
            .hide_apply_ring = [this] {
                window_->PostCall([this] { SetVisible(kApplyRing, false); });
            },
        });
    status_handler_ = std::make_unique<StatusHandler>(*link_, *this, session_);
    router_ = std::make_unique<StatusRouter>(*link_, *status_handler_, *this, std::cout,
                                             [](std::string_view line) {
                                                 qCDebug(lcPage, "%.*s", int(line.size()), line.data());
                                             });
    link_->DetectAtStart();
}

void CMS_1_Page::LookUpControls()
{
    const std::string_view names[] = {
        kWiredIndicator, kWirelessIndicator, kBleIndicator,  kSleepLabel,
        kPowerLabel,     kPowerProgress,     kLightTab,      kLightPanel,
        kPollingRateTab, kPollingRatePanel,  kKeyDebounceTab, kKeyDebouncePanel,
        kLightCombo,     kProfileList,       kApplyRing,     kSettingsColumn,
        kLiftOffSwitch,
    };
    for (std::string_view name : names)
        controls_.emplace(std::string(name), window_->FindControl(ToQString(name)));
    for (int stage = 1; stage <= kDpiStages; ++stage) {
        const std::string name = DpiStageOption(stage);
        controls_.emplace(name, window_->FindControl(QString::fromStdString(name)));
    }
    has_apply_ring_ = Find(kApplyRing) != nullptr;
}

ui::Control* CMS_1_Page::Find(std::string_view name) const
{
    const auto found = controls_.find(name);
    return found != controls_.end() ? found->second : nullptr;
}

void CMS_1_Page::LoadProfileList()
{
    const std::u16string add_profile_text =
        window_->resources().GetText(u"add_profile_text").toStdU16String();
    ProfileList profiles;
    std::vector<std::uint8_t> head;
    LoadProfileStore(options_.data_folder, profiles, head, add_profile_text);
    LoadMacros(options_.data_folder, macros_);

    if (ui::Control* list = Find(kProfileList)) {
        list->RemoveAllItems();
        for (const auto& profile : profiles)
            list->AddItem(QString::fromStdU16String(profile->profile_name.text()),
                          kProfileRowHeight);
    }
    // Load also copies the current profile into applied_profile and asks for a full apply.
    session_.Load(std::move(profiles), std::move(head));
    if (ui::Control* list = Find(kProfileList))
        list->Select(session_.current_index(), ui::Notify::kNo);

    link_->SetBleState(link_->state().ble_connected == 1);
    ShowProfile();
}

void CMS_1_Page::ShowProfile()
{
    if (session_.profile_count() == 0)
        return;
    link_->RefreshModeTabs();
    const ProfileData profile = session_.CurrentProfile();
    const int stage = profile.dpi_stage;
    if (stage >= 0 && stage < kDpiStages)
        SetSelected(DpiStageOption(stage + 1), true);
    for (const auto& group : groups_)
        group->Show(profile);
}

void CMS_1_Page::OnButtonMenuCommand(const QString& name)
{
    if (button_menu_handler_)
        button_menu_handler_(name);
}

void CMS_1_Page::SetButtonMenuHandler(std::function<void(const QString& name)> handler)
{
    button_menu_handler_ = std::move(handler);
}

void CMS_1_Page::Shutdown()
{
    if (link_)
        link_->Shutdown();
}

void CMS_1_Page::Notify(const ui::Notification& notification)
{
    if (notify_map_.Dispatch(notification))
        return;
    for (const auto& group : groups_) {
        if (group->Notify(notification))
            return;
    }
}

void CMS_1_Page::OnTimer(const ui::Notification& notification)
{
    if (notification.wparam == TIMER_CHARGE_PROGRESS)
        link_->OnChargeTimer();
}

void CMS_1_Page::RequestApply()
{
    window_->PostMessage(MSG_APPLY_REQUEST, 0, 0);
}

void CMS_1_Page::RequestDeferredApply(int delay_ms)
{
    window_->SetTimer(TIMER_DEFERRED_APPLY, delay_ms);
}

void CMS_1_Page::SetVisible(std::string_view control, bool visible)
{
    if (ui::Control* found = Find(control))
        found->SetVisible(visible);
}

bool CMS_1_Page::IsVisible(std::string_view control) const
{
    const ui::Control* found = Find(control);
    return found != nullptr && found->IsVisible();
}

void CMS_1_Page::SetSelected(std::string_view control, bool selected)
{
    if (ui::Control* found = Find(control))
        found->SetChecked(selected, ui::Notify::kNo);
}

bool CMS_1_Page::IsSelected(std::string_view control) const
{
    const ui::Control* found = Find(control);
    return found != nullptr && found->IsChecked();
}

void CMS_1_Page::SelectComboItem(std::string_view control, int index)
{
    if (ui::Control* found = Find(control))
        found->Select(index, ui::Notify::kNo);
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

void CMS_1_Page::SetProgressValue(std::string_view control, int value)
{
    if (ui::Control* found = Find(control))
        found->SetValue(value);
}

void CMS_1_Page::StartControlTimer(std::string_view control, std::uint32_t timer_id,
                                   int period_ms)
{
    if (ui::Control* found = Find(control))
        found->SetTimer(static_cast<int>(timer_id), period_ms);
}

void CMS_1_Page::StopControlTimer(std::string_view control, std::uint32_t timer_id)
{
    if (ui::Control* found = Find(control))
        found->KillTimer(static_cast<int>(timer_id));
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
    // The lighting group shows its sub-sections with the profile it is given.
}

void CMS_1_Page::ShowMessageBox(std::string_view title_key, std::string_view text_key)
{
    velmorant::ShowMessageBox(*window_, ToQString(title_key), ToQString(text_key));
}

} // namespace velmorant
