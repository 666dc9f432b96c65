#include "app/main_wnd.h"

#include "abi/messages.h"
#include "app/dpi_popup_text.h"
#include "app/run_macro_editor.h"
#include "device/status_router.h"
#include "lang/language_choice.h"
#include "platform/autostart_entry.h"
#include "platform/shared_library.h"
#include "ui/control.h"
#include "ui/menu_command.h"
#include "ui/resource_manager.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QShortcut>
#include <QThread>

namespace velmorant {

namespace {

Q_LOGGING_CATEGORY(lcMainWindow, "velmorant.app", QtWarningMsg)

constexpr char16_t kPageName[] = u"MS_1_Page";
constexpr char16_t kIconImage[] = u"skins/app_icon.png";
constexpr int kTrayMenuLift = 50;
// The pages of "device_tab_switch": the settings, and what to check while no mouse is found.
constexpr int kSettingsPage = 0;
constexpr int kNoMousePage = 1;

// Messages the window takes and drops, so that they reach no one else.
constexpr std::uint32_t kIgnoredMessages[] = {MSG_HOOK_EVENT, MSG_IGNORED_1401, MSG_IGNORED_0606,
                                              MSG_IGNORED_046A};

// The page's options with the macro editor, unless the caller chose another way to run it.
PageOptions WithMacroEditor(PageOptions options, RecorderMemory& memory)
{
    if (!options.run_macro_editor)
        options.run_macro_editor = [&memory](const MacroEditorContext& context) {
            RunMacroEditor(context, memory);
        };
    return options;
}

} // namespace

CMainWnd::CMainWnd(MainWndOptions options)
    : options_(std::move(options)), page_(WithMacroEditor(options_.page, recorder_memory_))
{
    connect(&device_notifications_, &DeviceNotifications::interfaceArrived, this,
            &CMainWnd::OnInterfaceArrived);
    connect(&device_notifications_, &DeviceNotifications::interfaceRemoved, this,
            &CMainWnd::OnInterfaceRemoved);
}

CMainWnd::~CMainWnd()
{
    // OnDestroy must run while this class still exists, not from the base's destructor.
    if (IsWindow())
        DestroyWindow();
    if (options_.bluez != nullptr)
        options_.bluez->StopWatchingDevices();
    RemoveVirtualWnd(QString::fromUtf16(kPageName));
    page_.Shutdown();
    tray_icon_.DeleteTrayIcon();
}

QString CMainWnd::GetWindowClassName() const
{
    return QString::fromUtf16(kMainWindowClassName);
}

QString CMainWnd::GetSkinFile() const
{
    return QStringLiteral("main.xml");
}

void CMainWnd::OnSkinReady()
{
    AddVirtualWnd(QString::fromUtf16(kPageName), &page_);
    page_.SetWindow(*this, &hook_library_.table());
    page_.Init();
    resources().LoadPreferredLanguage(u"lan.xml", PreferredLanguages(std::getenv));
    const QString mouse_name = resources().GetText(u"mouse_name_text");
    min_btn_ = FindControl(u"min_btn");
    exit_btn_ = FindControl(u"exit_btn");
    quit_btn_ = FindControl(u"quit_btn");
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), widget());
    connect(quit, &QShortcut::activated, this, &CMainWnd::Quit);
    device_tab_switch_ = FindControl(u"device_tab_switch");
    settings_column_ = FindControl(u"ms_1_ver_setting");
    SetWindowText(mouse_name);
    page_.LoadProfileList();
    // The first frame shows the profile as the store has it and no connection: what is found
    // shows a moment later, and nothing of the rest is seen in the window.
    AfterFirstPaint([this, mouse_name] {
        page_.DetectDevices();
        // Seen outside the frameless window only: on the task bar and in the tray.
        SetIcon(kIconImage);
        CreateTrayIcon(mouse_name);
        if (!hook_library_.Load(options_.exe_folder / SharedLibraryFileName("Hook")))
            qCDebug(lcMainWindow, "Hook.so not loaded: macro recording is unavailable");
        page_.ShowConnections();
        WatchDevices();
    });
}

void CMainWnd::CreateTrayIcon(const QString& tooltip)
{
    panel_menu_ = std::make_unique<ui::PopupMenu>(*this, u"traymenu.xml");
    panel_menu_->SetChecked(u"autostart", StartsAtLogin());
    tray_icon_.SetPanelMenu(&panel_menu_->menu());
    tray_icon_.CreateTrayIcon(*this, kIconImage, tooltip);
}

void CMainWnd::WatchDevices()
{
    if (options_.watch_devices && !device_notifications_.Start())
        qCDebug(lcMainWindow, "no device notifications from udev");
    if (options_.watch_devices && options_.bluez != nullptr) {
        options_.bluez->WatchDevices([this](const std::string& name, bool arrived) {
            PostCall([this, name = QString::fromStdString(name), arrived] {
                arrived ? OnInterfaceArrived(name) : OnInterfaceRemoved(name);
            });
        });
    }
}

void CMainWnd::BringToFront(bool test_visible)
{
    if (!test_visible || !IsWindowVisible())
        ShowWindow(true);
    if (IsMinimized())
        Restore();
    BringToForeground();
}

void CMainWnd::OnClick(const ui::Notification& notification)
{
    if (notification.sender == nullptr)
        return;
    if (notification.sender == exit_btn_)
        OnClose();
    else if (notification.sender == quit_btn_)
        Quit();
    else if (notification.sender == min_btn_)
        Minimize();
}

void CMainWnd::OnClose()
{
    // With nowhere to come back from, a hidden window would leave the program running unseen.
    if (options_.tray_available())
        ShowWindow(false);
    else
        Quit();
}

void CMainWnd::Quit()
{
    // A dialog, a file dialog or the macro editor runs an event loop of its own above the
    // program's, and the window must not go from under it: every loop ends, each dialog as if
    // cancelled, and the window goes with its owner once they have unwound.
    if (QThread::currentThread()->loopLevel() > 1) {
        QCoreApplication::exit(0);
        return;
    }
    // Asked from inside an event of the window's own widgets, which must outlive it.
    QMetaObject::invokeMethod(
        this, [this] { DestroyWindow(); }, Qt::QueuedConnection);
}

std::intptr_t CMainWnd::HandleCustomMessage(std::uint32_t message, std::uintptr_t wparam,
                                            std::intptr_t lparam, bool& handled)
{
    handled = true;
    for (std::uint32_t ignored : kIgnoredMessages) {
        if (message == ignored)
            return 0;
    }
    switch (message) {
    case MSG_APPLY_REQUEST:
        page_.OnApplyRequest(wparam, lparam);
        return 0;
    case MSG_DEVICE_STATE:
        OnDeviceState();
        return 0;
    case MSG_SHOW_INSTANCE:
        BringToFront(false);
        return 0;
    case MSG_MENU_CLICK:
        OnMenuClick(wparam);
        return 0;
    case MSG_TRAY:
        OnTray(lparam);
        return 0;
    case MSG_DPI_POPUP:
        ShowDpiPopup(wparam, lparam);
        return 0;
    default:
        break;
    }
    // The driver libraries' messages and the Bluetooth LE status words.
    handled = page_.router().HandleMessage(message, wparam, lparam);
    return 0;
}

void CMainWnd::OnDeviceState()
{
    device_connected_ = page_.link().state().any_connected;
    if (device_connected_ != 1)
        qCDebug(lcMainWindow, "no mouse connected: the window shows what to check");
    if (device_tab_switch_ != nullptr)
        device_tab_switch_->Select(device_connected_ == 1 ? kSettingsPage : kNoMousePage,
                                   ui::Notify::kNo);
}

void CMainWnd::OnTray(std::intptr_t mouse_message)
{
    if (mouse_message == WM_LBUTTONUP) {
        BringToFront(true);
    } else if (mouse_message == WM_RBUTTONUP) {
        // Only the newest menu stays: the old one closes with its object.
        tray_menu_.reset();
        tray_menu_ = std::make_unique<ui::PopupMenu>(*this, u"traymenu.xml");
        tray_menu_->SetChecked(u"autostart", StartsAtLogin());
        QPoint position = QCursor::pos();
        position.ry() -= kTrayMenuLift;
        tray_menu_->Popup(position);
    }
}

void CMainWnd::OnMenuClick(std::uintptr_t command)
{
    const auto* record = reinterpret_cast<const ui::MenuCommand*>(command);
    if (record == nullptr)
        return;
    const QString name = record->name;
    if (name.compare(QLatin1StringView("configuration"), Qt::CaseInsensitive) == 0) {
        BringToFront(false);
    } else if (name.compare(QLatin1StringView("exit"), Qt::CaseInsensitive) == 0) {
        Quit();
    } else if (name == u"autostart") {
        const bool on = !StartsAtLogin();
        if (!SetStartAtLogin(on, options_.exe_folder / "velmorant"))
            qCWarning(lcMainWindow, "the autostart entry %s could not be %s",
                      AutostartEntryPath().c_str(), on ? "written" : "removed");
        if (panel_menu_)
            panel_menu_->SetChecked(u"autostart", StartsAtLogin());
    } else {
        // Items of the button-function menu all begin with the model's prefix.
        const QLatin1StringView prefix("ms_1");
        const qsizetype shorter = std::min<qsizetype>(name.size(), prefix.size());
        if (QStringView(name).left(shorter) == prefix.left(shorter))
            page_.OnButtonMenuCommand(name);
    }
}

void CMainWnd::ShowDpiPopup(std::uintptr_t kind, std::intptr_t value)
{
    const QString text = DpiPopupText(kind, value);
    qCDebug(lcMainWindow, "DPI indicator: %ls", qUtf16Printable(text));
    SetTimer(TIMER_DPI_POPUP, kDpiPopupMs);
    if (dpi_indicator_) {
        dpi_indicator_->text = text;
        if (dpi_indicator_->label != nullptr)
            dpi_indicator_->label->SetText(text);
        return;
    }
    auto* indicator = new CDPIMsg;
    indicator->auto_delete = true;
    indicator->text = text;
    dpi_indicator_ = indicator;
    indicator->Create(*this, QString(),
                      ui::kWindowFrameless | ui::kWindowTool | ui::kWindowTopMost |
                          ui::kWindowNoActivate);
    indicator->ShowWindow(true, false);
}

void CMainWnd::CloseDpiIndicator()
{
    if (dpi_indicator_)
        dpi_indicator_->Close(0);
    dpi_indicator_ = nullptr;
}

void CMainWnd::OnTimer(int id)
{
    switch (id) {
    case TIMER_DPI_POPUP:
        KillTimer(id);
        CloseDpiIndicator();
        break;
    case TIMER_WIRELESS_WATCHDOG:
        KillTimer(id);
        page_.link().OnWatchdogTimer();
        break;
    case TIMER_WIRED_SETTLE:
    case TIMER_RECEIVER_SETTLE:
        page_.link().OnSettleTimer(static_cast<std::uint32_t>(id));
        break;
    case TIMER_DEFERRED_APPLY:
        KillTimer(id);
        PostMessage(MSG_APPLY_REQUEST, 0, 0);
        break;
    case TIMER_SETTINGS_REFRESH:
        KillTimer(id);
        // A section that was just shown changes the column's height: lay it out again now.
        if (settings_column_ != nullptr)
            settings_column_->Relayout();
        break;
    case TIMER_CHARGE_ANIMATION:
        page_.link().OnChargeTimer();
        break;
    default:
        break;
    }
}

void CMainWnd::OnInterfaceArrived(const QString& interface_name)
{
    qCDebug(lcMainWindow, "DBT_DEVICEARRIVAL.");
    qCDebug(lcMainWindow, "%ls", qUtf16Printable(interface_name));
    page_.link().OnDeviceInterfaceArrival(interface_name.toStdString());
}

void CMainWnd::OnInterfaceRemoved(const QString& interface_name)
{
    page_.link().OnDeviceInterfaceRemoval(interface_name.toStdString());
}

void CMainWnd::OnDestroy()
{
    page_.FlushBeforeExit();
    // No event loop may follow to finish a closing window: the indicator goes at once.
    delete dpi_indicator_.data();
    dpi_indicator_ = nullptr;
    HookTable& hooks = hook_library_.table();
    if (hooks.removemousehook != nullptr)
        hooks.removemousehook();
    if (hooks.removehook != nullptr)
        hooks.removehook();
    hook_library_.Unload();
    QCoreApplication::quit();
}

} // namespace velmorant
