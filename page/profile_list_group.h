#pragma once

#include "macro/macro_store.h"
#include "page/settings_group.h"
#include "platform/file_dialogs.h"
#include "ui/notify_map.h"

#include <QString>

#include <functional>

namespace velmorant {

class PageContext;

namespace ui {
class Control;
}

// What the profile list needs beside the page's context: the macros that imported profiles
// bring along and the page's save of them, the file dialogs, and the page's display of the
// current profile.
struct ProfileListPorts {
    MacroList& macros;
    std::function<void()> save_macros;
    FileDialogs& file_dialogs;
    std::function<void()> show_profile;
};

// The profile list of the settings page: one row per profile, the selected row being the
// current profile, and its commands (add, delete, rename, import, export, restore defaults).
// A selection, by click or keyboard, makes that profile current and asks for a full apply.
// Every change of the list is stored at once, so that none waits for a mouse to be connected.
class ProfileListGroup final : public SettingsGroup {
public:
    ProfileListGroup(PageContext& context, ProfileListPorts ports);

    void Init(ui::Window& window) override;
    // The rows follow the list's own changes; showing a profile leaves them alone.
    void Show(const ProfileData&) override {}
    bool Notify(const ui::Notification& notification) override;

    // One row per profile of the session and the current one selected, without a notification.
    void ShowList();

    void AddProfile();
    void DeleteProfile();
    void RenameProfile();
    void ImportProfile();
    void ExportProfile();
    void ResetProfile();

private:
    void OnRowSelected(int row);
    FileDialogRequest ProfileFileRequest() const;
    // The new last row selected as the user would, so that the selection makes it current.
    void AppendAndSelect(const QString& name);
    // The name dialog's accepted name, or empty when it was cancelled.
    QString AskForName(const QString& title_key);
    int Ask(const char* message_key, const QString& argument = {});

    PageContext& context_;
    ProfileListPorts ports_;
    ui::Window* window_ = nullptr;
    ui::Control* list_ = nullptr;
    ui::NotifyMap notify_map_;
};

} // namespace velmorant
