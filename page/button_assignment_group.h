#pragma once

#include "keys/keyboard_layout.h"
#include "macro/macro_store.h"
#include "page/macro_editor_context.h"
#include "page/settings_group.h"
#include "platform/hook_library.h"
#include "ui/notify_map.h"
#include "ui/popup_menu.h"

#include <QPoint>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

namespace velmorant {

class PageContext;

namespace ui {
class Control;
}

// Where the function menu opens for an anchor at a hotspot's top right: below it, or, when its
// items (22 pixels each, 4 of frame) would reach the screen's bottom, upwards so that it ends
// 25 pixels below the anchor.
QPoint ButtonMenuPosition(QPoint anchor, int visible_items, int screen_bottom);

// The bottom of the screen that holds the point (its lowest row plus one).
int ScreenBottomAt(QPoint point);

struct ButtonAssignmentPorts {
    PageContext& context;
    MacroList& macros;
    std::filesystem::path data_folder;
    // The hook library's entry points, known once the main window has loaded it.
    std::function<HookTable*()> hook_table;
    // The user's keyboard layout as it is at the moment of asking.
    std::function<std::unique_ptr<KeyboardLayout>()> layout;
    // Saves the macro list and shows a failure.
    std::function<void()> save_macros;
    // Unset, the macro editor's button opens nothing.
    MacroEditorRunner run_macro_editor;
    std::function<int(QPoint)> screen_bottom = ScreenBottomAt;
};

// The 18 hotspots beside the mouse's picture, each naming its button's function; the function
// menu of buttons 1..12 with the shortcut and macro dialogs; and the macro editor's button,
// after which every macro button follows the edited macro list.
class ButtonAssignmentGroup final : public SettingsGroup {
public:
    explicit ButtonAssignmentGroup(ButtonAssignmentPorts ports);
    ~ButtonAssignmentGroup() override;

    void Init(ui::Window& window) override;
    void Show(const ProfileData& profile) override;
    bool Notify(const ui::Notification& notification) override;

    // Sets hotspot `button` + 1 from entry `button` (0..17) of the current profile.
    void ShowButtonLabel(int button);
    // A chosen item of the function menu, for the button whose menu was opened last.
    void OnButtonMenuCommand(const QString& name);
    // After the macro list changed: the macro buttons of every profile follow it, and the mouse
    // hears of the current profile's.
    void SyncMacroButtons();

    // The menu opened last, or null.
    ui::PopupMenu* button_menu() const { return button_menu_.get(); }

    static constexpr int kHotspots = 18;

private:
    void ShowLabel(int button, const ButtonEntry& entry, const KeyboardLayout* layout);
    void OpenMenu(int button);
    void AssignShortcut(const ButtonEntry& entry);
    void AssignMacro(const ButtonEntry& entry);
    void Assign(const std::function<void(ButtonEntry&)>& edit);
    void OnMacroEditor();

    ButtonAssignmentPorts ports_;
    ui::Window* window_ = nullptr;
    std::array<ui::Control*, kHotspots> hotspots_{};
    std::unique_ptr<ui::PopupMenu> button_menu_;
    int menu_button_ = 0;
    ui::NotifyMap notify_map_;
};

} // namespace velmorant
