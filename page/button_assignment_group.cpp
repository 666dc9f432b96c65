/*
 * Shows what each mouse button of the current profile does and turns menu choices into changes of
 * that profile. A click on a hotspot opens the menu and remembers the button; the menu command
 * then arrives with only an item name and acts on that remembered button. Plain functions are
 * stored at once, while shortcuts and macros first go through a modal dialog. A stored function
 * goes through the session's Edit, then an apply request, then a redraw of the label. Init has to
 * run first, because the other steps do nothing without the window. Closing the macro editor leads
 * to a pass that brings macro buttons in line with the macro list.
 */
#include "page/button_assignment_group.h"

#include "dialogs/ms_1_select_macro.h"
#include "dialogs/msg_wnd.h"
#include "dialogs/shortcut_wnd.h"
#include "macro/macro_buttons.h"
#include "page/button_functions.h"
#include "page/button_labels.h"
#include "page/control_group.h"
#include "page/page_context.h"
#include "profile/button_function.h"
#include "protocol/profile_session.h"
#include "ui/control.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstring>
#include <limits>

namespace velmorant {

namespace {

constexpr int kMenuItemHeight = 22;
constexpr int kMenuFrame = 4;
// An upward menu ends this far below its anchor: one item's height less a pixel.
constexpr int kMenuOverlap = kMenuItemHeight - 1;

constexpr auto kShortcut = Code(ButtonFunction::Shortcut);
constexpr auto kMacro = Code(ButtonFunction::Macro);

bool HasShortcutLabel(const ProfileData& profile)
{
    for (int i = 0; i < ButtonAssignmentGroup::kHotspots; ++i) {
        if (profile.buttons[i].function_code == kShortcut)
            return true;
    }
    return false;
}

} // namespace

// Decides from a computed height whether the menu opens downward or upward. With 10 items the
// height is 220: on a screen ending at 1080, an anchor at 800 stays, since 1024 is less than 1080.
// An anchor at 900 would need 1124, so the menu moves up to 900 - 220 + 21 = 701. Reaching the
// bottom exactly also flips it.
QPoint ButtonMenuPosition(QPoint anchor, int visible_items, int screen_bottom)
{
    const int height = kMenuItemHeight * visible_items;
    if (anchor.y() + height + kMenuFrame < screen_bottom)
        return anchor;
    return {anchor.x(), anchor.y() - height + kMenuOverlap};
}

// Gives the first row below the screen, one more than QRect::bottom() would. A point on no screen
// uses the primary one; with no screen at all the largest int keeps menus opening downward.
int ScreenBottomAt(QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return std::numeric_limits<int>::max();
    const QRect geometry = screen->geometry();
    return geometry.y() + geometry.height();
}

ButtonAssignmentGroup::ButtonAssignmentGroup(ButtonAssignmentPorts ports) : ports_(std::move(ports))
{}

ButtonAssignmentGroup::~ButtonAssignmentGroup() = default;

void ButtonAssignmentGroup::Init(ui::Window& window)
{
    // The window is kept as a plain pointer, not owned, and the hotspots found here are reused by
    // every later label change.
    window_ = &window;
    FindNumbered(window, u"ms_1_btn_key_%1", hotspots_);
    // The click handlers cover kMenuButtons, while labels are drawn for kHotspots, so the two
    // counts have separate roles. Each handler captures its own button index by value.
    for (int button = 0; button < kMenuButtons; ++button) {
        notify_map_.On(QStringLiteral("click"), NumberedName(u"ms_1_btn_key_%1", button),
                       [this, button](const ui::Notification&) { OpenMenu(button); });
    }
    notify_map_.On(QStringLiteral("click"), QStringLiteral("ms_1_btn_macro"),
                   [this](const ui::Notification&) { OnMacroEditor(); });
}

void ButtonAssignmentGroup::Show(const ProfileData& profile)
{
    // Building a layout reads the X server's keymap: only for a shortcut's label.
    const std::unique_ptr<KeyboardLayout> layout =
        HasShortcutLabel(profile) && ports_.layout ? ports_.layout() : nullptr;
    // One layout serves all the labels and lives until the loop ends; it stays null when there is
    // no shortcut to name.
    for (int button = 0; button < kHotspots; ++button)
        ShowLabel(button, profile.buttons[button], layout.get());
}

void ButtonAssignmentGroup::ShowButtonLabel(int button)
{
    // The profile count is checked before CurrentProfile is asked for, and an index outside the
    // hotspots is ignored.
    if (button < 0 || button >= kHotspots || ports_.context.session().profile_count() == 0)
        return;
    const ButtonEntry entry = ports_.context.session().CurrentProfile().buttons[button];
    const std::unique_ptr<KeyboardLayout> layout =
        entry.function_code == kShortcut && ports_.layout ? ports_.layout() : nullptr;
    ShowLabel(button, entry, layout.get());
}

// Fills one hotspot in three ways: composed text for a shortcut or macro, a language key for the
// other functions. The readable text is gathered in `shown` in each case, because the tooltip and
// the accessible name need it. A shortcut without a layout gets an empty label.
void ButtonAssignmentGroup::ShowLabel(int button, const ButtonEntry& entry,
                                      const KeyboardLayout* layout)
{
    ui::Control* hotspot = hotspots_[static_cast<std::size_t>(button)];
    if (hotspot == nullptr || window_ == nullptr)
        return;
    const ui::ResourceManager& resources = window_->resources();
    QString shown;
    if (entry.function_code == kShortcut) {
        if (layout != nullptr)
            shown = ShortcutLabelText(entry.shortcut_modifiers, entry.shortcut_key, *layout,
                                      resources);
        hotspot->SetLanguageTextMode(false);
        hotspot->SetText(shown);
    } else if (entry.function_code == kMacro) {
        shown = MacroLabelText(entry, resources);
        hotspot->SetLanguageTextMode(false);
        hotspot->SetText(shown);
    } else {
        const std::string_view key = ButtonLabelKey(entry.function_code);
        // A string_view need not end in a null character, so the length is passed along.
        const QString language_key = QString::fromUtf8(key.data(),
                                                       static_cast<qsizetype>(key.size()));
        if (!language_key.isEmpty())
            shown = resources.GetText(language_key);
        hotspot->SetLanguageTextMode(true);
        hotspot->SetText(language_key);
    }
    // A long shortcut or macro name does not fit the hotspot: the whole of it on hovering.
    hotspot->widget().setToolTip(shown);
    // Indexes start at 0 and spoken numbers at 1, so button 0 is announced as 1; with an empty
    // label the number stands alone.
    const QString which = resources.GetText(u"button_n_text").arg(button + 1);
    hotspot->widget().setAccessibleName(shown.isEmpty() ? which
                                                        : which + QStringLiteral(": ") + shown);
}

bool ButtonAssignmentGroup::Notify(const ui::Notification& notification)
{
    // The sender check comes first, so a notification without one is reported as not handled and
    // never reaches the map.
    return notification.sender != nullptr && notify_map_.Dispatch(notification);
}

void ButtonAssignmentGroup::OpenMenu(int button)
{
    const ui::Control* hotspot = hotspots_[static_cast<std::size_t>(button)];
    if (hotspot == nullptr || window_ == nullptr)
        return;
    // Stored for OnButtonMenuCommand, which is not told which button the menu belongs to.
    menu_button_ = button;
    // Only the newest menu stays: the old one closes with its object.
    button_menu_.reset();
    button_menu_ = std::make_unique<ui::PopupMenu>(*window_, u"MS/MS_1/ms_1_menu.xml");
    const QRect window = window_->WindowRect();
    const QRect position = hotspot->Position();
    // The anchor is the hotspot's top right corner on the screen: a window at (100, 50) and a
    // hotspot at (30, 40), 60 wide, give (190, 90).
    const QPoint anchor(window.x() + position.x() + position.width(), window.y() + position.y());
    const int bottom = ports_.screen_bottom ? ports_.screen_bottom(anchor)
                                            : std::numeric_limits<int>::max();
    button_menu_->Popup(ButtonMenuPosition(anchor, button_menu_->VisibleItemCount(), bottom));
}

void ButtonAssignmentGroup::OnButtonMenuCommand(const QString& name)
{
    ProfileSession& session = ports_.context.session();
    if (session.profile_count() == 0 || window_ == nullptr)
        return;
    const std::uint8_t code = ButtonFunctionOfMenuItem(name.toStdString());
    // A copy, so the entry passed on below keeps its old values even after the session's profile
    // is edited.
    const ProfileData profile = session.CurrentProfile();
    // Checked before any dialog opens or anything is edited, so a refused choice leaves the
    // profile as it was.
    if (!KeepsLeftClick(profile, menu_button_, code)) {
        ShowMessageBox(*window_, QStringLiteral("warning_title_text"),
                       QStringLiteral("one_click_text"));
        return;
    }
    const ButtonEntry& entry = profile.buttons[menu_button_];
    if (code == kShortcut)
        AssignShortcut(entry);
    else if (code == kMacro)
        AssignMacro(entry);
    else
        Assign([code](ButtonEntry& changed) { changed.function_code = code; });
}

// The edit comes before the apply request, and the label is read back from the session, so it
// shows what was stored.
void ButtonAssignmentGroup::Assign(const std::function<void(ButtonEntry&)>& edit)
{
    const int button = menu_button_;
    ports_.context.session().Edit([&](ProfileData& profile) { edit(profile.buttons[button]); });
    ports_.context.RequestApply();
    ShowButtonLabel(button);
}

void ButtonAssignmentGroup::AssignShortcut(const ButtonEntry& entry)
{
    const int button = menu_button_;
    std::uint8_t key = entry.shortcut_key;
    // A button that was not a shortcut starts the dialog without a key but with its stored
    // modifiers. This clearing stays in the profile even if the dialog is cancelled, and asks for
    // no apply.
    if (entry.function_code != kShortcut) {
        key = 0;
        ports_.context.session().Edit([button](ProfileData& profile) {
            ButtonEntry& changed = profile.buttons[button];
            changed.shortcut_key = 0;
            std::memset(changed.zero_4, 0, sizeof changed.zero_4);
        });
    }
    // The dialog holds only a raw pointer to the layout; declared before the dialog, the layout is
    // destroyed after it.
    const std::unique_ptr<KeyboardLayout> layout = ports_.layout ? ports_.layout() : nullptr;
    CShortcutWnd dialog;
    dialog.modifier_ctrl = (entry.shortcut_modifiers & kModifierCtrl) != 0;
    dialog.modifier_shift = (entry.shortcut_modifiers & kModifierShift) != 0;
    dialog.modifier_alt = (entry.shortcut_modifiers & kModifierAlt) != 0;
    dialog.modifier_win = (entry.shortcut_modifiers & kModifierWindows) != 0;
    dialog.key = key;
    dialog.hook_table = ports_.hook_table ? ports_.hook_table() : nullptr;
    dialog.layout = layout.get();
    if (RunModalDialog(dialog, *window_, QStringLiteral("ShortcutWnd")) != 1)
        return;
    const auto modifiers = static_cast<std::uint8_t>(
        (dialog.modifier_ctrl ? kModifierCtrl : 0) | (dialog.modifier_shift ? kModifierShift : 0) |
        (dialog.modifier_alt ? kModifierAlt : 0) | (dialog.modifier_win ? kModifierWindows : 0));
    const std::uint8_t chosen = dialog.key;
    const auto store = [modifiers, chosen](ButtonEntry& changed) {
        changed.shortcut_key = chosen;
        changed.shortcut_modifiers = modifiers;
    };
    // Both must be zero to end here: a modifier alone, such as Ctrl without a key, still counts as
    // a shortcut.
    if (modifiers == 0 && chosen == 0) {
        // Nothing to press: the button keeps its function, and the mouse hears nothing.
        ports_.context.session().Edit(
            [&](ProfileData& profile) { store(profile.buttons[button]); });
        return;
    }
    Assign([&](ButtonEntry& changed) {
        store(changed);
        changed.function_code = kShortcut;
    });
}

void ButtonAssignmentGroup::AssignMacro(const ButtonEntry& entry)
{
    CMS_1_SelectMacro dialog(ports_.macros);
    // Only a button that already runs a macro passes its choice to the dialog; otherwise the
    // dialog keeps its own defaults.
    if (entry.function_code == kMacro) {
        dialog.selected_macro = entry.macro_index;
        dialog.repeat_mode = entry.macro_repeat_mode;
        dialog.repeat_count = entry.macro_repeat_count;
    }
    if (RunModalDialog(dialog, *window_, QStringLiteral("MS_1_SelectMacro")) != 1)
        return;
    const int index = dialog.selected_macro;
    // The index is checked against the list before use, which also covers a negative one.
    if (index < 0 || static_cast<std::size_t>(index) >= ports_.macros.size())
        return;
    const MacroRecord& macro = *ports_.macros[static_cast<std::size_t>(index)];
    Assign([&](ButtonEntry& changed) {
        changed.macro_repeat_mode = dialog.repeat_mode;
        changed.macro_repeat_count = dialog.repeat_count;
        changed.macro_index = index;
        // The button gets its own copy of the steps, so later edits of the macro reach it only
        // through SyncMacroButtons.
        CopyMacroSteps(macro, changed);
        changed.function_code = kMacro;
    });
}

void ButtonAssignmentGroup::OnMacroEditor()
{
    if (window_ == nullptr)
        return;
    if (ports_.run_macro_editor) {
        // Held here so that the layout lives until the editor call returns.
        const std::unique_ptr<KeyboardLayout> layout = ports_.layout ? ports_.layout() : nullptr;
        ports_.run_macro_editor({.owner = *window_,
                                 .macros = ports_.macros,
                                 .data_folder = ports_.data_folder,
                                 .hook_table = ports_.hook_table ? ports_.hook_table() : nullptr,
                                 .layout = layout.get(),
                                 .save_macros = ports_.save_macros});
    }
    // Runs after the editor call, whatever was done there, since the buttons hold copies of macro
    // steps.
    SyncMacroButtons();
}

void ButtonAssignmentGroup::SyncMacroButtons()
{
    ProfileSession& session = ports_.context.session();
    MacroSyncResult result;
    session.EditList([&](ProfileList& profiles, std::int32_t& current_index) {
        // The namespace is spelled out because the member of the same name hides the free
        // function.
        result = velmorant::SyncMacroButtons(profiles, current_index, ports_.macros);
    });
    if (!result.current_profile_touched && !result.other_profile_touched)
        return;
    // The profiles not shown are stored now: no apply would write them while no mouse is there.
    session.SaveStore();
    // Labels and the apply concern only the current profile, so changes to other profiles end with
    // the save.
    if (result.current_profile_touched) {
        Show(session.CurrentProfile());
        ports_.context.RequestApply();
    }
}

} // namespace velmorant
