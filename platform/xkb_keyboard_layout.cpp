/*
 * Builds a table of keys from an XKB keymap and answers lookups between virtual keys, scan codes
 * and characters from it. The keymap comes from the X server or from layout names;
 * LayoutFromKeymap then reads the key positions, lets AssignVirtualKeys settle the codes, and
 * copies the results into an XkbKeyboardLayout. Lookups search that table in order and do not go
 * back to XKB, so a later layout change shows only in a newly built object. A failure while
 * building gives a null pointer; a lookup that finds no key gives 0 or an empty string.
 */
#include "platform/xkb_keyboard_layout.h"

#include "platform/key_positions.h"
#include "platform/virtual_key_assignment.h"
#include "text/utf8.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace velmorant {
namespace {

// These deleters let unique_ptr give back the C libraries' objects on every early return. The xkb
// ones drop one reference, so a keymap may outlive the Context variable it was made from.
struct ContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct StateDeleter {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Context = std::unique_ptr<xkb_context, ContextDeleter>;
using Keymap = std::unique_ptr<xkb_keymap, KeymapDeleter>;
using State = std::unique_ptr<xkb_state, StateDeleter>;
using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

constexpr std::uint32_t kShift = 0x10;
constexpr std::uint32_t kControl = 0x11;
constexpr std::uint32_t kMenu = 0x12;
constexpr std::uint32_t kLeftShift = 0xA0;
constexpr std::uint32_t kLeftControl = 0xA2;
constexpr std::uint32_t kLeftMenu = 0xA4;

constexpr xkb_level_index_t kUnshiftedLevel = 0;
constexpr xkb_level_index_t kShiftedLevel = 1;

// A dead key types its accent when followed by Space; that is what its key shows.
char32_t SpacingAccent(xkb_keysym_t keysym)
{
    switch (keysym) {
    case XKB_KEY_dead_grave:
        return U'`';
    case XKB_KEY_dead_acute:
        return U'\u00B4';
    case XKB_KEY_dead_circumflex:
        return U'^';
    case XKB_KEY_dead_tilde:
        return U'~';
    case XKB_KEY_dead_macron:
        return U'\u00AF';
    case XKB_KEY_dead_breve:
        return U'\u02D8';
    case XKB_KEY_dead_abovedot:
        return U'\u02D9';
    case XKB_KEY_dead_diaeresis:
        return U'\u00A8';
    case XKB_KEY_dead_abovering:
        return U'\u02DA';
    case XKB_KEY_dead_doubleacute:
        return U'\u02DD';
    case XKB_KEY_dead_caron:
        return U'\u02C7';
    case XKB_KEY_dead_cedilla:
        return U'\u00B8';
    case XKB_KEY_dead_ogonek:
        return U'\u02DB';
    default:
        return 0;
    }
}

bool IsControlCharacter(char32_t character)
{
    // Covers Tab (0x09), Enter (0x0D) and Delete (0x7F); Space, 0x20, passes as printable.
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// The printable characters of one level of a key; control characters (Enter, Tab, Delete) are
// left out, since those keys are named by language texts.
std::u16string CharactersAtLevel(xkb_keymap* keymap, xkb_keycode_t keycode,
                                 xkb_layout_index_t group, xkb_level_index_t level)
{
    const xkb_keysym_t* keysyms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, group, level, &keysyms);
    std::u16string characters;
    for (int i = 0; i < count; ++i) {
        // Dead keysyms have no Unicode value and give 0 here, so dead_circumflex goes on to
        // SpacingAccent and yields ^.
        char32_t character = xkb_keysym_to_utf32(keysyms[i]);
        if (character == 0)
            character = SpacingAccent(keysyms[i]);
        if (character != 0 && !IsControlCharacter(character))
            AppendUtf16(characters, character);
    }
    return characters;
}

// The one character a level types, for telling letters and digits apart; 0 for none or several.
char32_t CharacterAtLevel(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_layout_index_t group,
                          xkb_level_index_t level)
{
    const xkb_keysym_t* keysyms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, keycode, group, level, &keysyms) != 1)
        return 0;
    // A dead key gives 0 here, unlike in CharactersAtLevel, so its accent claims no virtual key in
    // AssignVirtualKeys.
    return xkb_keysym_to_utf32(keysyms[0]);
}

// Works in two passes, because a virtual key can depend on what other keys type: the first gathers
// the keys named by character for AssignVirtualKeys, the second builds the entries.
std::unique_ptr<XkbKeyboardLayout> LayoutFromKeymap(xkb_keymap* keymap, xkb_layout_index_t group)
{
    const std::span<const KeyPosition> positions = KeyPositions();
    std::vector<TypedKey> typed;
    for (const KeyPosition& position : positions) {
        if (position.named_by_character) {
            typed.push_back({position.virtual_key,
                             CharacterAtLevel(keymap, position.keycode, group, kUnshiftedLevel),
                             CharacterAtLevel(keymap, position.keycode, group, kShiftedLevel)});
        }
    }
    const std::vector<std::uint8_t> typed_virtual_keys = AssignVirtualKeys(typed);

    std::vector<XkbKeyboardLayout::Key> keys;
    std::size_t next_typed = 0;
    for (const KeyPosition& position : positions) {
        // Both passes visit the positions in the same order and apply the same test, so next_typed
        // stays in step. If positions 0 and 2 are named by character, they read
        // typed_virtual_keys[0] and [1], while position 1 keeps its fixed code.
        const std::uint8_t virtual_key =
            position.named_by_character ? typed_virtual_keys[next_typed++] : position.virtual_key;
        keys.push_back({position.scan_code, virtual_key,
                        CharactersAtLevel(keymap, position.keycode, group, kUnshiftedLevel)});
    }
    return std::make_unique<XkbKeyboardLayout>(std::move(keys));
}

Context QuietContext()
{
    // Environment defaults would make named layouts depend on who runs the program; the log
    // would repeat on stderr what our callers already report.
    Context context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (context)
        xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    return context;
}

// XKB names are made of these; anything else (a path, quotes) is refused before it reaches the
// include search of the compiler.
bool IsPlainName(std::string_view name, bool options)
{
    // An empty name passes, so model, variant and options may be left out; FromNames checks the
    // layout for emptiness itself. The colon is let through for options alone, which are written
    // like ctrl:nocaps.
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ',' ||
                           (options && c == ':');
        if (!plain)
            return false;
    }
    return true;
}

// Later steps build on earlier ones, and a failed connection, device or keymap returns null so
// that Active can turn to the configured names.
std::unique_ptr<XkbKeyboardLayout> FromXServer()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return nullptr;
    // xcb_connect reports failure through an error state on the object it returns, which still has
    // to be disconnected; the deleter does that.
    Connection connection(xcb_connect(nullptr, nullptr));
    if (!connection || xcb_connection_has_error(connection.get()))
        return nullptr;
    // The xkb_x11 calls below rely on the extension having been set up on this connection.
    if (!xkb_x11_setup_xkb_extension(
            connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    if (device < 0)
        return nullptr;
    Context context = QuietContext();
    if (!context)
        return nullptr;
    Keymap keymap(xkb_x11_keymap_new_from_device(context.get(), connection.get(), device,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return nullptr;
    State state(xkb_x11_state_new_from_device(keymap.get(), connection.get(), device));
    // With layouts us and de set up and de active, the group is 1. Without a state, the first
    // group is used.
    const xkb_layout_index_t group =
        state ? xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
    return LayoutFromKeymap(keymap.get(), group);
}

} // namespace

XkbKeyboardLayout::XkbKeyboardLayout(std::vector<Key> keys) : keys_(std::move(keys)) {}

std::unique_ptr<XkbKeyboardLayout> XkbKeyboardLayout::FromNames(const KeyboardLayoutNames& names)
{
    // libxkbcommon fills an empty layout with its default, so an empty one is refused here instead
    // of giving a layout nobody asked for.
    if (names.layout.empty() || !IsPlainName(names.model, false) ||
        !IsPlainName(names.layout, false) || !IsPlainName(names.variant, false) ||
        !IsPlainName(names.options, true))
        return nullptr;
    Context context = QuietContext();
    if (!context)
        return nullptr;
    const xkb_rule_names rule_names = {"evdev", names.model.c_str(), names.layout.c_str(),
                                       names.variant.c_str(), names.options.c_str()};
    Keymap keymap(
        xkb_keymap_new_from_names(context.get(), &rule_names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return nullptr;
    // Group 0 is the first layout of a list: us,de gives a us table.
    return LayoutFromKeymap(keymap.get(), 0);
}

std::unique_ptr<XkbKeyboardLayout> XkbKeyboardLayout::Active()
{
    if (auto layout = FromXServer())
        return layout;
    KeyboardLayoutNames names = SystemKeyboardLayoutNames();
    if (!names.layout.empty()) {
        if (auto layout = FromNames(names))
            return layout;
    }
    // Reached too when the configured names are present but cannot be built.
    return FromNames({.layout = "us"});
}

const XkbKeyboardLayout::Key* XkbKeyboardLayout::FindByVirtualKey(std::uint32_t virtual_key) const
{
    // Windows gives the generic modifiers the scan code of their left key.
    if (virtual_key == kShift)
        virtual_key = kLeftShift;
    else if (virtual_key == kControl)
        virtual_key = kLeftControl;
    else if (virtual_key == kMenu)
        virtual_key = kLeftMenu;
    // 0 marks a key that got no virtual key, so a search for it must not match such an entry.
    if (virtual_key == 0)
        return nullptr;
    for (const Key& key : keys_) {
        if (key.virtual_key == virtual_key)
            return &key;
    }
    return nullptr;
}

const XkbKeyboardLayout::Key* XkbKeyboardLayout::FindByScanCode(std::uint16_t scan_code) const
{
    if (scan_code == 0)
        return nullptr;
    for (const Key& key : keys_) {
        if (key.scan_code == scan_code)
            return &key;
    }
    return nullptr;
}

std::uint16_t XkbKeyboardLayout::ScanCodeFromVirtualKey(std::uint32_t virtual_key) const
{
    const Key* key = FindByVirtualKey(virtual_key);
    return key != nullptr ? key->scan_code : 0;
}

std::uint32_t XkbKeyboardLayout::VirtualKeyFromScanCode(std::uint16_t scan_code) const
{
    const Key* key = FindByScanCode(scan_code);
    return key != nullptr ? key->virtual_key : 0;
}

std::u16string XkbKeyboardLayout::CharactersOfKey(std::uint32_t virtual_key,
                                                  std::uint16_t scan_code) const
{
    // A nonzero scan code decides alone: if no key has it, the result is empty and virtual_key is
    // not tried.
    const Key* key = scan_code != 0 ? FindByScanCode(scan_code) : FindByVirtualKey(virtual_key);
    return key != nullptr ? key->characters : std::u16string();
}

std::uint32_t XkbKeyboardLayout::VirtualKeyFromKeycode(std::uint32_t keycode) const
{
    const KeyPosition* position = KeyPositionFromKeycode(keycode);
    // Goes through the scan code because the code stored in the position is not fitted to this
    // layout. On a German layout the key at US Y types z and gives 0x5A, not 0x59.
    return position != nullptr ? VirtualKeyFromScanCode(position->scan_code) : 0;
}

} // namespace velmorant
