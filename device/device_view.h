#pragma once

#include <cstdint>
#include <optional>

namespace velmorant {

enum class ChargeState { NotCharging, Charging };
enum class ConnectionIndicator { Cable, Receiver, Ble };
enum class SettingsTab { Light, PollingRate, KeyDebounce };

// What the device link tells the settings page and the main window, in the mouse's terms; the
// page decides which controls show it. The page implements it on the UI thread; only
// PostToMainWindow may be called from any thread.
class DeviceView {
public:
    virtual ~DeviceView() = default;

    virtual void ShowIndicator(ConnectionIndicator indicator, bool lit) = 0;
    // The mouse sleeps or is out of reach.
    virtual void ShowSleepNotice(bool shown) = 0;
    // level: 0..100, none until the mouse has told one. last_known: the level is only the last
    // one heard, the mouse being asleep or out of reach.
    virtual void ShowBattery(std::optional<int> level, ChargeState charge, bool last_known) = 0;
    // One frame 0..100 of the charge animation.
    virtual void ShowChargeFrame(int value) = 0;
    virtual void ShowSettingsTab(SettingsTab tab) = 0;
    // Hides the tab with its panel; a ticked tab is unticked first.
    virtual void HideSettingsTab(SettingsTab tab) = 0;
    // The stage 1..8 the mouse switched to.
    virtual void ShowDpiStage(int stage) = 0;
    virtual void ShowLightEffect(int effect) = 0;
    virtual void UpdateLightSections() = 0;

    virtual void StartWindowTimer(std::uint32_t timer_id, int period_ms) = 0;
    virtual void StopWindowTimer(std::uint32_t timer_id) = 0;
    virtual void PostToMainWindow(std::uint32_t message, std::uintptr_t wparam,
                                  std::intptr_t lparam) = 0;
};

} // namespace velmorant
