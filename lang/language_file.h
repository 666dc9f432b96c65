#pragma once

// The language file "lan.xml" holds the displayed text of every language key, for each language:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <languages>
//     <language id="en" name="English">
//       <text key="key_Enter">Enter</text>
//       <text key="key_F1">F1</text>
//     </language>
//     <language id="de" name="Deutsch">
//       ...
//     </language>
//   </languages>
//
// The file is UTF-8 (a byte-order mark is allowed) and holds exactly these three elements:
// - <languages>: the root, holding <language> elements.
// - <language id="..." name="...">: one language; id is required and unique, name is what a
//   language choice shows. It holds <text> elements.
// - <text key="...">TEXT</text>: the text of one key, unique within its language. TEXT is taken
//   exactly as written, spaces and line breaks included; <text key="..."/> is an empty text.
// Attribute values are quoted with " or '. Text and attribute values may use the entities
// &amp; &lt; &gt; &quot; &apos; and character references &#NNN; and &#xHHH;; a literal < or & is
// an error. Comments <!-- ... --> may stand between elements; the XML declaration is optional
// and, when it names an encoding, that must be UTF-8. Anything else (other elements or
// attributes, CDATA, a DOCTYPE, text between elements) makes the file malformed.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace velmorant {

// Language key -> displayed text.
using LanguageTexts = std::map<std::string, std::u16string, std::less<>>;

struct LanguageFile {
    LanguageTexts texts;
    std::string error; // empty when the language was read; texts are then complete
};

// The texts of one language. A file that is missing, unreadable or malformed anywhere, or that
// lacks the language, gives no texts and an error naming the line at fault.
LanguageFile ParseLanguageFile(std::string_view content, std::string_view language_id);
LanguageFile ReadLanguageFile(const std::filesystem::path& path, std::string_view language_id);

} // namespace velmorant
