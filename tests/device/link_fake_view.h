#pragma once

#include "device/device_view.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmorant::testing {

struct PostedMessage {
    std::uint32_t message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    bool operator==(const PostedMessage&) const = default;
};

struct LabelState {
    std::string text;
    bool language_text = false;
    bool operator==(const LabelState&) const = default;
};

// Records what the device link does to the page; controls start hidden and unselected.
class FakeDeviceView final : public DeviceView {
public:
    std::map<std::string, bool, std::less<>> visible;
    std::map<std::string, bool, std::less<>> selected;
    std::map<std::string, int, std::less<>> combo_item;
    std::map<std::string, LabelState, std::less<>> labels;
    std::map<std::string, int, std::less<>> progress;
    std::set<std::pair<std::string, std::uint32_t>> control_timers;
    std::map<std::uint32_t, int> window_timers; // running timers and their periods
    int window_timer_starts = 0;
    int light_section_updates = 0;
    int message_boxes = 0;
    std::vector<std::string> visibility_log; // "+name" shown, "-name" hidden
    std::pair<std::string, std::string> last_message_box; // title key, text key
    std::function<void()> while_message_box_open;

    void SetVisible(std::string_view control, bool shown) override
    {
        visible[std::string(control)] = shown;
        visibility_log.push_back((shown ? "+" : "-") + std::string(control));
    }
    bool IsVisible(std::string_view control) const override { return Flag(visible, control); }
    void SetSelected(std::string_view control, bool on) override
    {
        selected[std::string(control)] = on;
    }
    bool IsSelected(std::string_view control) const override { return Flag(selected, control); }
    void SelectComboItem(std::string_view control, int index) override
    {
        combo_item[std::string(control)] = index;
    }
    void SetLabelText(std::string_view control, std::string_view text) override
    {
        labels[std::string(control)] = {std::string(text), false};
    }
    void SetLabelLanguageText(std::string_view control, std::string_view key) override
    {
        labels[std::string(control)] = {std::string(key), true};
    }
    void SetLabelLanguageNumber(std::string_view control, std::string_view key,
                                int number) override
    {
        labels[std::string(control)] = {std::string(key) + " " + std::to_string(number), true};
    }
    void SetProgressValue(std::string_view control, int value) override
    {
        progress[std::string(control)] = value;
    }
    void StartControlTimer(std::string_view control, std::uint32_t id, int) override
    {
        control_timers.emplace(std::string(control), id);
    }
    void StopControlTimer(std::string_view control, std::uint32_t id) override
    {
        control_timers.erase({std::string(control), id});
    }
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
    void UpdateLightSections() override { ++light_section_updates; }
    void ShowMessageBox(std::string_view title_key, std::string_view text_key) override
    {
        ++message_boxes;
        last_message_box = {std::string(title_key), std::string(text_key)};
        if (while_message_box_open)
            while_message_box_open();
    }

    // Takes the messages posted so far.
    std::vector<PostedMessage> TakePosts()
    {
        std::lock_guard lock(posts_mutex_);
        return std::exchange(posts_, {});
    }

    int CountInLog(std::string_view entry) const
    {
        int count = 0;
        for (const std::string& logged : visibility_log)
            count += logged == entry;
        return count;
    }

private:
    static bool Flag(const std::map<std::string, bool, std::less<>>& flags, std::string_view name)
    {
        auto found = flags.find(name);
        return found != flags.end() && found->second;
    }

    std::mutex posts_mutex_;
    std::vector<PostedMessage> posts_;
};

} // namespace velmorant::testing
