#pragma once

#include "device/device_view.h"
#include "platform/thread_queue.h"

#include <optional>

namespace velmorant::ctl {

// The page as the status command sees it: no window, only what the status line needs. Messages
// for the main window go to the command's queue.
class StatusView final : public DeviceView {
public:
    explicit StatusView(ThreadMessageQueue& main_window) : main_window_(main_window) {}

    void ShowIndicator(ConnectionIndicator, bool) override {}
    void ShowSleepNotice(bool) override {}
    void ShowBattery(std::optional<int>, ChargeState state, bool) override { charge_ = state; }
    void ShowChargeFrame(int) override {}
    void ShowSettingsTab(SettingsTab) override {}
    void HideSettingsTab(SettingsTab) override {}
    void ShowDpiStage(int) override {}
    void ShowLightEffect(int) override {}
    void UpdateLightSections() override {}
    void StartWindowTimer(std::uint32_t, int) override {}
    void StopWindowTimer(std::uint32_t) override {}
    void PostToMainWindow(std::uint32_t message, std::uintptr_t wparam,
                          std::intptr_t lparam) override
    {
        main_window_.PostThreadMessage(message, wparam, lparam);
    }

    // What the battery display shows now; none before it has shown anything.
    const std::optional<ChargeState>& charge() const { return charge_; }

private:
    ThreadMessageQueue& main_window_;
    std::optional<ChargeState> charge_;
};

} // namespace velmorant::ctl
