#pragma once

#include <cstdint>
#include <string_view>

namespace velmorant {

// What the device link does to the settings page and the main window: controls are named by
// their skin names. The page implements it on the UI thread; only PostToMainWindow may be
// called from any thread.
class DeviceView {
public:
    virtual ~DeviceView() = default;

    virtual void SetVisible(std::string_view control, bool visible) = 0;
    virtual bool IsVisible(std::string_view control) const = 0;
    // Options and check boxes; never raises a notification.
    virtual void SetSelected(std::string_view control, bool selected) = 0;
    virtual bool IsSelected(std::string_view control) const = 0;
    virtual void SelectComboItem(std::string_view control, int index) = 0;

    // Switches the label to plain text and shows text.
    virtual void SetLabelText(std::string_view control, std::string_view text) = 0;
    // Switches the label to language-text mode and shows the text of key.
    virtual void SetLabelLanguageText(std::string_view control, std::string_view key) = 0;
    // Switches the label to plain text and shows the text of key with "%1" replaced by number.
    virtual void SetLabelLanguageNumber(std::string_view control, std::string_view key,
                                        int number) = 0;
    virtual void SetProgressValue(std::string_view control, int value) = 0;

    virtual void StartControlTimer(std::string_view control, std::uint32_t timer_id,
                                   int period_ms) = 0;
    virtual void StopControlTimer(std::string_view control, std::uint32_t timer_id) = 0;
    virtual void StartWindowTimer(std::uint32_t timer_id, int period_ms) = 0;
    virtual void StopWindowTimer(std::uint32_t timer_id) = 0;

    virtual void PostToMainWindow(std::uint32_t message, std::uintptr_t wparam,
                                  std::intptr_t lparam) = 0;
    virtual void UpdateLightSections() = 0;
    // Modal: returns when the user has closed the box.
    virtual void ShowMessageBox(std::string_view title_key, std::string_view text_key) = 0;
};

} // namespace velmorant
