// lan.xml from a skin: refused with a line at fault, or texts that, written out again in the
// file's own format, read back the same.

#include "fuzz/fuzz_support.h"
#include "lang/language_file.h"
#include "text/utf8.h"

#include <string>
#include <string_view>

namespace velmorant {
namespace {

// Covers the five characters with a named entity in the parser, so a text such as a<b is written
// as a&lt;b and cannot be taken for markup.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string Written(const LanguageTexts& texts)
{
    std::string file = "<languages><language id=\"en\" name=\"English\">";
    // The same escaping serves both places: quotes matter in the key's attribute, < and & in both.
    for (const auto& [key, text] : texts)
        file += "<text key=\"" + Escaped(key) + "\">" + Escaped(Utf8FromUtf16(text)) + "</text>";
    return file + "</language></languages>";
}

} // namespace
} // namespace velmorant

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const LanguageFile file = ParseLanguageFile(content, "en");
    // A refusal must not carry half a result: an error together with texts is a finding.
    if (!file.error.empty()) {
        FUZZ_CHECK(file.texts.empty());
        return 0;
    }
    // Written always emits the language en, even without texts, so an empty list must come back as
    // an empty list and not as a missing language.
    const LanguageFile again = ParseLanguageFile(Written(file.texts), "en");
    FUZZ_CHECK(again.error.empty());
    FUZZ_CHECK(again.texts == file.texts);
    return 0;
}
