#pragma once

#include <cstdint>

namespace velmorant {

// Window and thread messages of the program. Values are fixed: the driver libraries are handed
// the driver ones and post them back.
inline constexpr std::uint32_t WM_QUIT = 0x0012;

inline constexpr std::uint32_t MSG_TRAY = 0x401;
inline constexpr std::uint32_t MSG_MENU_CLICK = 0x403;
inline constexpr std::uint32_t MSG_HOOK_EVENT = 0x40A;
inline constexpr std::uint32_t MSG_SHOW_INSTANCE = 0x40D;
inline constexpr std::uint32_t MSG_DEVICE_STATE = 0x468;
inline constexpr std::uint32_t MSG_DPI_POPUP = 0x469;
inline constexpr std::uint32_t MSG_APPLY = 0x600;
inline constexpr std::uint32_t MSG_RECEIVER_DATA = 0x601;
inline constexpr std::uint32_t MSG_RECEIVER_CHANGE = 0x602;
inline constexpr std::uint32_t MSG_WIRED_DATA = 0x603;
inline constexpr std::uint32_t MSG_WIRED_CHANGE = 0x604;
inline constexpr std::uint32_t MSG_APPLY_REQUEST = 0x605;
// A status word of the Bluetooth LE mouse, carried from the GATT callback's thread to the UI
// thread: wParam the code, lParam the value.
inline constexpr std::uint32_t MSG_BLE_STATUS = 0x607;
// Messages with no use of their own that the main window takes, so that they reach no one else.
inline constexpr std::uint32_t MSG_IGNORED_1401 = 0x1401;
inline constexpr std::uint32_t MSG_IGNORED_0606 = 0x0606;
inline constexpr std::uint32_t MSG_IGNORED_046A = 0x046A;

// Mouse messages: what a tray click arrives as in MSG_TRAY's lParam, and what the input hook
// posts for a button in MSG_HOOK_EVENT's wParam.
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_XBUTTONDOWN = 0x020B;
inline constexpr std::uint32_t WM_XBUTTONUP = 0x020C;
inline constexpr std::uint32_t WM_MOUSEHWHEEL = 0x020E;

// Timer ids of the main window.
inline constexpr std::uint32_t TIMER_DPI_POPUP = 52;
inline constexpr std::uint32_t TIMER_WIRELESS_WATCHDOG = 512;
// The settle time after the cable or the receiver arrived, before it is opened.
inline constexpr std::uint32_t TIMER_WIRED_SETTLE = 516;
inline constexpr std::uint32_t TIMER_RECEIVER_SETTLE = 517;
inline constexpr std::uint32_t TIMER_DEFERRED_APPLY = 513;
inline constexpr std::uint32_t TIMER_SETTINGS_REFRESH = 514;
inline constexpr std::uint32_t TIMER_CHARGE_ANIMATION = 515;

// Their intervals in milliseconds; the deferral timer runs 200 or 500 ms as its caller chooses.
inline constexpr int kDpiPopupMs = 2000;
inline constexpr int kWirelessWatchdogMs = 6000;
inline constexpr int kSettingsRefreshMs = 10;
// The charge animation moves the bar by 2 every 30 ms and wraps after 100.
inline constexpr int kChargeAnimationStep = 2;
inline constexpr int kChargeAnimationMs = 30;
inline constexpr int kArrivalSettleMs = 1000;

} // namespace velmorant
