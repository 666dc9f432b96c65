/*
 * Prints a table of the 256 virtual-key codes with the HID usage and the key name each one has on
 * a keyboard layout. RunKeys settles the layout first, from the argument or the active one, then
 * loads the English texts that the key names are looked up in, and writes one line per code.
 */
#include "tools/velmorantctl/commands.h"

#include "keys/key_conversion.h"
#include "keys/key_names.h"
#include "lang/language_file.h"
#include "platform/executable_folder.h"
#include "platform/xkb_keyboard_layout.h"
#include "text/utf8.h"

#include <ostream>
#include <string>

namespace velmorant::ctl {
namespace {

constexpr std::string_view kLanguageFile = "res/lan.xml";
constexpr std::string_view kLanguage = "en";

// Two digits, so only the low eight bits show: 0x1A gives "1a" and 0x05 gives "05".
std::string Hex(std::uint32_t byte)
{
    constexpr char kDigits[] = "0123456789abcdef";
    return {kDigits[(byte >> 4) & 0x0F], kDigits[byte & 0x0F]};
}

// Without the skin's language file every language key stands for itself, which still tells
// keys apart.
LanguageTexts EnglishTexts(std::ostream& err)
{
    const std::filesystem::path path = ExecutableFolder() / kLanguageFile;
    std::error_code error;
    // A missing file is no error and gives an empty table without a message. The error_code
    // overload keeps a failed check from throwing.
    if (!std::filesystem::exists(path, error))
        return {};
    LanguageFile file = ReadLanguageFile(path, kLanguage);
    // A file that is there but cannot be used is reported, and the command still goes on with
    // whatever texts were read.
    if (!file.error.empty())
        err << "velmorantctl keys: " << file.error << "; showing language keys instead\n";
    return std::move(file.texts);
}

} // namespace

int RunKeys(Arguments args, std::ostream& out, std::ostream& err)
{
    // Stays empty without --layout, which below selects the active layout and the matching error
    // message.
    std::optional<KeyboardLayoutNames> names;
    std::string_view layout_argument;
    if (args.size() == 2 && args[0] == "--layout") {
        layout_argument = args[1];
        names = ParseLayoutArgument(layout_argument);
        if (!names) {
            err << "velmorantctl keys: --layout needs a layout name, as in --layout fr or "
                   "--layout de:nodeadkeys\n";
            return kExitUsage;
        }
    } else if (!args.empty()) {
        err << "velmorantctl keys: usage: velmorantctl keys [--layout LAYOUT[:VARIANT]]\n";
        return kExitUsage;
    }

    // Null when the layout cannot be built, for a named layout as for the active one.
    const std::unique_ptr<XkbKeyboardLayout> layout = names ? XkbKeyboardLayout::FromNames(*names)
                                                            : XkbKeyboardLayout::Active();
    if (!layout) {
        if (names)
            err << "velmorantctl keys: unknown keyboard layout '" << layout_argument << "'\n";
        else
            err << "velmorantctl keys: no keyboard layout can be built (is xkb-data installed?)\n";
        return kExitUsage;
    }

    const LanguageTexts texts = EnglishTexts(err);
    // A key without a text is returned as its own name. The lookup refers to texts, which has to
    // outlive it, and needs keys that are well-formed UTF-8.
    const TextLookup text = [&texts](std::string_view key) {
        const auto found = texts.find(key);
        return found != texts.end() ? found->second : *Utf16FromUtf8(key);
    };
    for (std::uint32_t virtual_key = 0; virtual_key <= 0xFF; ++virtual_key) {
        const UsageLookup usage = UsageFromVirtualKey(virtual_key, *layout);
        // A code with no HID usage gets "-" in the second column, so each line keeps its three
        // columns.
        out << Hex(virtual_key) << '\t' << (usage.found ? Hex(usage.usage) : "-") << '\t'
            << Utf8FromUtf16(KeyNameFromVirtualKey(virtual_key, *layout, text)) << '\n';
    }
    return kExitOk;
}

} // namespace velmorant::ctl
