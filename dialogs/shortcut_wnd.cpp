/*
 * Edits a keyboard shortcut: the modifier boxes write straight to their fields, and the key comes
 * from a hook that is installed when the key box gains the focus and removed when it loses it.
 * Each key the hook posts reaches HandleCustomMessage as MSG_HOOK_EVENT, is converted to a usage
 * on the layout and shown by ShowKey. Cancelling closes with 0 without restoring the fields, so
 * they count only after a result of 1.
 */
#include "dialogs/shortcut_wnd.h"

#include "abi/messages.h"
#include "keys/key_conversion.h"
#include "keys/key_names.h"
#include "ui/control.h"
#include "ui/resource_manager.h"

#include <algorithm>

namespace velmorant {

namespace {

// The modifier boxes "check_flag_1" .. "check_flag_4", in the order of their fields.
constexpr std::array kModifiers = {&CShortcutWnd::modifier_ctrl, &CShortcutWnd::modifier_shift,
                                   &CShortcutWnd::modifier_alt, &CShortcutWnd::modifier_win};

// Virtual keys fit a byte; the hook's mouse messages (0x0201 and up) do not.
constexpr std::uintptr_t kLastVirtualKey = 0xFF;

} // namespace

QString KeyNameText(std::uint8_t usage, const KeyboardLayout& layout,
                    const ui::ResourceManager& resources)
{
    // The id is a view that need not end in a null character, so its length is passed along.
    const TextLookup text = [&resources](std::string_view id) {
        return resources.GetText(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())))
            .toStdU16String();
    };
    return QString::fromStdU16String(KeyNameFromUsage(usage, layout, text));
}

CShortcutWnd::CShortcutWnd()
    : DialogWindow(QStringLiteral("ShortcutWnd"), QStringLiteral("shortcut.xml"))
{}

void CShortcutWnd::OnSkinReady()
{
    for (std::size_t i = 0; i < kModifiers.size(); ++i) {
        // One index ties the box, its flags_ entry and its field together: "check_flag_3" is index
        // 2, modifier_alt. Notify relies on the same order to find the field.
        flags_[i] = FindControl(QStringLiteral("check_flag_%1").arg(i + 1));
        if (flags_[i] != nullptr)
            flags_[i]->SetChecked(this->*kModifiers[i], ui::Notify::kNo);
    }
    edit_key_ = FindControl(u"edit_key");
    ok_ = FindControl(u"btn_ok");
    cancel_ = FindControl(u"btn_cancel");
    exit_ = FindControl(u"btn_exit");
    ShowKey();
}

void CShortcutWnd::ShowKey()
{
    if (edit_key_ != nullptr)
        edit_key_->SetText(layout != nullptr ? KeyNameText(key, *layout, resources()) : QString());
}

void CShortcutWnd::Notify(const ui::Notification& notification)
{
    const ui::Control* sender = notification.sender;
    if (sender == nullptr)
        return;
    const QString& type = notification.type;
    if (type == QLatin1StringView("click")) {
        OnClick(notification);
    } else if (type == QLatin1StringView("checkclick")) {
        const auto flag = std::find(flags_.begin(), flags_.end(), sender);
        if (flag != flags_.end())
            this->*kModifiers[static_cast<std::size_t>(flag - flags_.begin())] =
                notification.wparam != 0;
    } else if (sender == edit_key_ && type == QLatin1StringView("setfocus")) {
        InstallHook();
    } else if (sender == edit_key_ && type == QLatin1StringView("killfocus")) {
        RemoveHook();
    }
}

void CShortcutWnd::InstallHook()
{
    if (hook_table == nullptr)
        return;
    // Filled before installing, because installhook gets the address of this member; a local would
    // be gone once this method returned.
    hook_window_ = Handle();
    if (hook_table->installhook != nullptr)
        hook_table->installhook(&hook_window_);
    if (hook_table->enablehook != nullptr)
        hook_table->enablehook(1);
}

void CShortcutWnd::RemoveHook()
{
    if (hook_table == nullptr)
        return;
    if (hook_table->removehook != nullptr)
        hook_table->removehook();
    if (hook_table->enablehook != nullptr)
        hook_table->enablehook(0);
}

void CShortcutWnd::OnClick(const ui::Notification& notification)
{
    if (notification.sender == nullptr)
        return;
    if (notification.sender == ok_)
        Close(1);
    else if (notification.sender == cancel_ || notification.sender == exit_)
        Close(0);
}

std::intptr_t CShortcutWnd::HandleCustomMessage(std::uint32_t message, std::uintptr_t wparam,
                                                std::intptr_t, bool& handled)
{
    // Stays false on every path, even when a key was taken.
    handled = false;
    // A click on OK while the key box has the focus is no key: it must not wipe the one taken.
    if (message != MSG_HOOK_EVENT || wparam > kLastVirtualKey || layout == nullptr)
        return 0;
    // Each key replaces the one before, so the last one pressed before OK is the answer; the
    // modifier fields change only through their boxes.
    key = UsageFromVirtualKey(static_cast<std::uint32_t>(wparam), *layout).usage;
    ShowKey();
    return 0;
}

void CShortcutWnd::OnDestroy()
{
    // The dialog can close while the key box still has the focus, so the hook is removed here too;
    // the library must not be left with the address of hook_window_.
    if (hook_table != nullptr && hook_table->removehook != nullptr)
        hook_table->removehook();
}

} // namespace velmorant
