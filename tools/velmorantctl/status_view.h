#pragma once

#include "device/device_view.h"
#include "platform/thread_queue.h"

#include <map>
#include <string>

namespace velmorant::ctl {

// The page as the status command sees it: no window, only what the status line needs. Messages
// for the main window go to the command's queue.
class StatusView final : public DeviceView {
public:
    explicit StatusView(ThreadMessageQueue& main_window) : main_window_(main_window) {}

    void SetVisible(std::string_view, bool) override {}
    bool IsVisible(std::string_view) const override { return false; }
    void SetSelected(std::string_view, bool) override {}
    bool IsSelected(std::string_view) const override { return false; }
    void SelectComboItem(std::string_view, int) override {}
    void SetLabelText(std::string_view control, std::string_view text) override
    {
        labels_[std::string(control)] = {std::string(text), false};
    }
    void SetLabelLanguageText(std::string_view control, std::string_view key) override
    {
        labels_[std::string(control)] = {std::string(key), true};
    }
    void SetLabelLanguageNumber(std::string_view control, std::string_view key, int) override
    {
        SetLabelLanguageText(control, key);
    }
    void SetProgressValue(std::string_view, int) override {}
    void StartControlTimer(std::string_view, std::uint32_t, int) override {}
    void StopControlTimer(std::string_view, std::uint32_t) override {}
    void StartWindowTimer(std::uint32_t, int) override {}
    void StopWindowTimer(std::uint32_t) override {}
    void PostToMainWindow(std::uint32_t message, std::uintptr_t wparam,
                          std::intptr_t lparam) override
    {
        main_window_.PostThreadMessage(message, wparam, lparam);
    }
    void UpdateLightSections() override {}
    void ShowMessageBox(std::string_view, std::string_view) override {}

    // True while the label shows the text of this language key.
    bool ShowsLanguageText(std::string_view control, std::string_view key) const
    {
        auto found = labels_.find(control);
        return found != labels_.end() && found->second.language_text && found->second.text == key;
    }

private:
    struct Label {
        std::string text;
        bool language_text = false;
    };

    ThreadMessageQueue& main_window_;
    std::map<std::string, Label, std::less<>> labels_;
};

} // namespace velmorant::ctl
