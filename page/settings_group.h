#pragma once

#include "profile/profile_data.h"

namespace velmorant {

namespace ui {
class Window;
struct Notification;
} // namespace ui

// One group of the settings page's controls (DPI stages, lighting, ...). The page looks the
// group's controls up once, shows every profile through it and hands it the notifications of
// the page's controls.
class SettingsGroup {
public:
    virtual ~SettingsGroup() = default;

    // Finds the group's controls by name once; a missing control is skipped, never a crash.
    virtual void Init(ui::Window& window) = 0;
    // Shows the profile in the group's controls without raising any notification.
    virtual void Show(const ProfileData& profile) = 0;
    // True when the notification came from one of the group's controls and was handled.
    virtual bool Notify(const ui::Notification& notification) = 0;
};

} // namespace velmorant
