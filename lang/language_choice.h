#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmorant {

// Reads one environment variable; null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// The languages the user's locale asks for, most wanted first, as language ids ("de", "fr"):
// the list of LANGUAGE, then the locale of messages (LC_ALL, else LC_MESSAGES, else LANG).
// The C or POSIX locale asks for none (so English), and then LANGUAGE does not count either,
// as with gettext.
std::vector<std::string> PreferredLanguages(const EnvironmentReader& read_variable);

} // namespace velmorant
