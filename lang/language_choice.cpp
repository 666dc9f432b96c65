/*
 * Turns the locale variables of the environment into lower-case language ids without duplicates,
 * where the first non-empty locale variable decides whether LANGUAGE is read at all.
 */
#include "lang/language_choice.h"

#include <algorithm>
#include <string_view>

namespace velmorant {
namespace {

bool IsPlainLocale(std::string_view locale)
{
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// "de_AT.UTF-8@euro" -> "de".
std::string LanguageOf(std::string_view locale)
{
    locale = locale.substr(0, locale.find_first_of("_.@"));
    std::string id(locale);
    std::transform(id.begin(), id.end(), id.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return id;
}

} // namespace

std::vector<std::string> PreferredLanguages(const EnvironmentReader& read_variable)
{
    // Unset and empty look the same to the caller, so an empty LC_ALL falls through to
    // LC_MESSAGES. The views point at the reader's own text, which must stay valid until the
    // function returns.
    const auto value = [&](const char* name) -> std::string_view {
        const char* text = read_variable(name);
        return text == nullptr ? std::string_view() : std::string_view(text);
    };
    std::string_view locale = value("LC_ALL");
    if (locale.empty())
        locale = value("LC_MESSAGES");
    if (locale.empty())
        locale = value("LANG");
    if (locale.empty() || IsPlainLocale(locale))
        return {};

    std::vector<std::string> ids;
    const auto add = [&ids](std::string_view entry) {
        if (entry.empty() || IsPlainLocale(entry))
            return;
        std::string id = LanguageOf(entry);
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(std::move(id));
    };
    // LANGUAGE "de_AT:de:fr" with the locale fr_FR gives de, fr: the later repeats are dropped by
    // add, as are empty entries.
    std::string_view list = value("LANGUAGE");
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        add(list.substr(0, colon));
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    add(locale);
    return ids;
}

} // namespace velmorant
