/*
 * Turns text into XKB layout names, either from a command-line argument or from the shell
 * assignments of the system's keyboard file. The file is read whole and walked line by line
 * through views into that one string. No shell runs, so variables and escapes inside a value stay
 * as written.
 */
#include "platform/keyboard_layout_names.h"

#include <fstream>
#include <iterator>

namespace velmorant {
namespace {

constexpr const char* kSystemKeyboardConfiguration = "/etc/default/keyboard";

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A shell word: quoted with " or ', or bare up to a space or a comment.
std::string ShellValue(std::string_view text)
{
    if (!text.empty() && (text[0] == '"' || text[0] == '\'')) {
        const std::size_t end = text.find(text[0], 1);
        // For "pc105" in quotes the closing quote is at 6, so 5 characters from position 1 are
        // taken; without a closing quote the rest of the line is.
        return std::string(text.substr(1, end == std::string_view::npos ? end : end - 1));
    }
    return std::string(text.substr(0, text.find_first_of(" \t#")));
}

} // namespace

std::optional<KeyboardLayoutNames> ParseLayoutArgument(std::string_view argument)
{
    const std::size_t colon = argument.find(':');
    KeyboardLayoutNames names;
    // Without a colon the count is npos and the whole argument is the layout; "de:nodeadkeys"
    // splits at 2.
    names.layout = std::string(argument.substr(0, colon));
    if (colon != std::string_view::npos)
        names.variant = std::string(argument.substr(colon + 1));
    if (names.layout.empty())
        return std::nullopt;
    return names;
}

KeyboardLayoutNames ParseKeyboardConfiguration(std::string_view content)
{
    KeyboardLayoutNames names;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = Trim(content.substr(0, end));
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (line.starts_with("export "))
            line = Trim(line.substr(7));
        const std::size_t equals = line.find('=');
        if (line.starts_with('#') || equals == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, equals);
        const std::string value = ShellValue(line.substr(equals + 1));
        // A later assignment of the same name replaces an earlier one, and an empty value clears
        // the field, the default model included.
        if (name == "XKBMODEL")
            names.model = value;
        else if (name == "XKBLAYOUT")
            names.layout = value;
        else if (name == "XKBVARIANT")
            names.variant = value;
        else if (name == "XKBOPTIONS")
            names.options = value;
    }
    return names;
}

KeyboardLayoutNames SystemKeyboardLayoutNames()
{
    std::ifstream file(kSystemKeyboardConfiguration);
    if (!file)
        return {};
    const std::string content{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
    return ParseKeyboardConfiguration(content);
}

} // namespace velmorant
