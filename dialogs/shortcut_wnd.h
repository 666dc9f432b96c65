#pragma once

#include "abi/window_handle.h"
#include "dialogs/dialog_window.h"
#include "keys/keyboard_layout.h"
#include "platform/hook_library.h"

#include <array>
#include <cstdint>

namespace velmorant {

namespace ui {
class Control;
class ResourceManager;
} // namespace ui

// The name of a HID keyboard usage on the layout, in the language of the resources.
QString KeyNameText(std::uint8_t usage, const KeyboardLayout& layout,
                    const ui::ResourceManager& resources);

// The keyboard shortcut of a button: four modifier boxes and the key pressed while the key box
// has the focus. Fill the fields, run it with RunModalDialog, read them back when it returned 1.
// The keys it captures are the user's keystrokes: they are never logged.
class CShortcutWnd final : public DialogWindow {
public:
    CShortcutWnd();

    bool modifier_ctrl = false;
    bool modifier_shift = false;
    bool modifier_alt = false;
    bool modifier_win = false;
    std::uint8_t key = 0; // HID keyboard usage, 0 for none
    // Null, or an entry null, while the hook library is not loaded: no key can be taken then.
    HookTable* hook_table = nullptr;
    // The layout the keys are converted and named on; without one no key is taken.
    const KeyboardLayout* layout = nullptr;

protected:
    void OnSkinReady() override;
    void Notify(const ui::Notification& notification) override;
    void OnClick(const ui::Notification& notification) override;
    std::intptr_t HandleCustomMessage(std::uint32_t message, std::uintptr_t wparam,
                                      std::intptr_t lparam, bool& handled) override;
    void OnDestroy() override;

private:
    void InstallHook();
    void RemoveHook();
    void ShowKey();

    std::array<ui::Control*, 4> flags_{};
    ui::Control* edit_key_ = nullptr;
    ui::Control* ok_ = nullptr;
    ui::Control* cancel_ = nullptr;
    ui::Control* exit_ = nullptr;
    // The hook library keeps the address of the window it posts to while the hook is installed.
    VelmorantWindow hook_window_{};
};

} // namespace velmorant
