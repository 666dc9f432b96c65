/*
 * A view that remembers what it was told, for tests to compare with what they expect. Most calls
 * overwrite a field or a map entry, while the indicator log and the counters keep repeats that the
 * latest value would hide. Posts have their own mutex and may come from another thread; the
 * remaining state is unguarded and must not be used by two threads at once.
 */
#pragma once

#include "device/device_view.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace velmorant::testing {

struct PostedMessage {
    std::uint32_t message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    bool operator==(const PostedMessage&) const = default;
};

// The defaults describe a blank battery display, so comparing with a fresh object checks that
// everything was cleared.
struct BatteryShown {
    std::optional<int> level;
    ChargeState charge = ChargeState::NotCharging;
    bool last_known = false;
    bool operator==(const BatteryShown&) const = default;
};

// Records what the device link tells the page; indicators and tabs start off.
class FakeDeviceView final : public DeviceView {
public:
    std::map<ConnectionIndicator, bool> indicators;
    std::vector<std::pair<ConnectionIndicator, bool>> indicator_log;
    bool sleep_notice = false;
    BatteryShown battery;
    // -1 means that no frame was shown yet, since 0 is a real frame.
    int charge_frame = -1;
    std::map<SettingsTab, bool> tabs; // true shown
    int dpi_stage = 0;
    std::optional<int> light_effect;
    // Starting adds an entry and stopping erases it, so count(id) is 1 exactly while the timer
    // runs. Nothing fires by itself; a test calls the link's timer handler.
    std::map<std::uint32_t, int> window_timers; // running timers and their periods
    // Also counts restarts, which in the map only overwrite the period.
    int window_timer_starts = 0;
    int light_section_updates = 0;

    void ShowIndicator(ConnectionIndicator indicator, bool lit) override
    {
        indicators[indicator] = lit;
        // Logged even when the indicator already had this value, so CountInLog counts calls rather
        // than changes.
        indicator_log.emplace_back(indicator, lit);
    }
    void ShowSleepNotice(bool shown) override { sleep_notice = shown; }
    void ShowBattery(std::optional<int> level, ChargeState charge, bool last_known) override
    {
        battery = {level, charge, last_known};
    }
    void ShowChargeFrame(int value) override { charge_frame = value; }
    void ShowSettingsTab(SettingsTab tab) override { tabs[tab] = true; }
    void HideSettingsTab(SettingsTab tab) override { tabs[tab] = false; }
    void ShowDpiStage(int stage) override { dpi_stage = stage; }
    void ShowLightEffect(int effect) override { light_effect = effect; }
    void UpdateLightSections() override { ++light_section_updates; }
    void StartWindowTimer(std::uint32_t id, int period_ms) override
    {
        window_timers[id] = period_ms;
        ++window_timer_starts;
    }
    void StopWindowTimer(std::uint32_t id) override { window_timers.erase(id); }
    void PostToMainWindow(std::uint32_t message, std::uintptr_t wparam,
                          std::intptr_t lparam) override
    {
        std::lock_guard lock(posts_mutex_);
        posts_.push_back({message, wparam, lparam});
    }

    bool Lit(ConnectionIndicator indicator) const
    {
        // Uses find because operator[] would add an entry and cannot be called on a const map; an
        // indicator never set reads as off.
        auto found = indicators.find(indicator);
        return found != indicators.end() && found->second;
    }
    bool Shown(SettingsTab tab) const
    {
        auto found = tabs.find(tab);
        return found != tabs.end() && found->second;
    }
    int CountInLog(ConnectionIndicator indicator, bool lit) const
    {
        return static_cast<int>(
            std::count(indicator_log.begin(), indicator_log.end(), std::pair{indicator, lit}));
    }

    // Takes the messages posted so far.
    std::vector<PostedMessage> TakePosts()
    {
        std::lock_guard lock(posts_mutex_);
        // Leaves an empty list behind, so each post is taken once.
        return std::exchange(posts_, {});
    }

private:
    std::mutex posts_mutex_;
    std::vector<PostedMessage> posts_;
};

} // namespace velmorant::testing
