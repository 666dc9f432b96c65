/*
 * Composes the hotspot labels that depend on a button's stored data rather than on its function
 * alone: a shortcut's keys and a macro's name. The fixed words come from the resource manager; the
 * key's name also depends on the keyboard layout passed in.
 */
#include "page/button_labels.h"

#include "keys/key_names.h"
#include "ui/resource_manager.h"

#include <array>

namespace velmorant {

namespace {

struct ModifierText {
    ShortcutModifier bit;
    QStringView key;
};

// The order here is the order on the label, whatever the bits' values.
constexpr std::array<ModifierText, 4> kModifierTexts = {{
    {kModifierCtrl, u"keyboard_ctrl_text"},
    {kModifierShift, u"keyboard_shift_text"},
    {kModifierAlt, u"keyboard_alt_text"},
    {kModifierWindows, u"keyboard_win_text"},
}};

} // namespace

QString ShortcutLabelText(std::uint8_t modifiers, std::uint8_t key, const KeyboardLayout& layout,
                          const ui::ResourceManager& resources)
{
    QString label;
    for (const ModifierText& modifier : kModifierTexts) {
        // With Ctrl and Shift held the label starts with both texts, each with its "+"; with no
        // modifier it is the key's name alone.
        if ((modifiers & modifier.bit) != 0)
            label += resources.GetText(modifier.key) + u'+';
    }
    // Passes the size along because a string_view need not end in a null character.
    const TextLookup text = [&resources](std::string_view id) {
        return resources.GetText(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())))
            .toStdU16String();
    };
    return label + QString::fromStdU16String(KeyNameFromUsage(key, layout, text));
}

QString MacroLabelText(const ButtonEntry& entry, const ui::ResourceManager& resources)
{
    return resources.GetText(u"assign_macro_text") +
           QString::fromStdU16String(entry.macro_name.text());
}

} // namespace velmorant
