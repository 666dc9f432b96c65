/*
 * Reads the texts of one language from a small XML format, either from memory or from a file on
 * disk. The bytes are first checked to be UTF-8, then a recursive descent parser walks
 * declaration, root, languages and texts, with one position shared by its methods. A method that
 * fails records the message and line, and its callers pass the failure straight up, so the result
 * is either a complete set of texts or an error with no texts. Languages other than the wanted one
 * are parsed just as strictly.
 */
#include "lang/language_file.h"

#include "text/utf8.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

namespace velmorant {
namespace {

bool IsAscii(char c)
{
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
    // count them as ASCII.
    return static_cast<unsigned char>(c) < 0x80;
}

// ASCII bytes stand for themselves, so only the runs of other bytes need decoding.
bool IsUtf8(std::string_view bytes)
{
    auto run = std::find_if_not(bytes.begin(), bytes.end(), IsAscii);
    while (run != bytes.end()) {
        // A run can be checked on its own because every byte of a multi-byte sequence is 0x80 or
        // more, so an ASCII byte does not fall inside a valid one.
        const auto end = std::find_if(run, bytes.end(), IsAscii);
        if (!Utf16FromUtf8(std::string_view(run, end)))
            return false;
        run = std::find_if_not(end, bytes.end(), IsAscii);
    }
    return true;
}

// The value is already decoded: entities are replaced and the quotes are gone.
struct Attribute {
    std::string name;
    std::u16string value;
};

// When empty_element is set the tag was closed by /> and no end tag follows, so the caller must
// not go on to read content.
struct StartTag {
    std::string name;
    std::vector<Attribute> attributes;
    bool empty_element = false;
};

// A reader for the small XML subset of the language file. Every failure ends the parse with the
// line where it was found.
class LanguageParser {
public:
    explicit LanguageParser(std::string_view content) : content_(content) {}

    LanguageFile Parse(std::string_view language_id)
    {
        // This has to come before any parsing, since Decode uses the result of its UTF-8
        // conversion without testing it.
        if (!IsUtf8(content_))
            return {{}, "the file is not valid UTF-8"};
        LanguageFile result;
        bool language_found = false;
        // Texts gathered before the failure are dropped with result, even when the fault lies in a
        // different language.
        if (!ParseDocument(language_id, result.texts, language_found))
            return {{}, "line " + std::to_string(error_line_) + ": " + error_};
        if (!language_found)
            return {{}, "no language with id \"" + std::string(language_id) + "\""};
        return result;
    }

private:
    bool ParseDocument(std::string_view language_id, LanguageTexts& texts, bool& language_found)
    {
        if (content_.starts_with("\xEF\xBB\xBF"))
            position_ = 3;
        SkipSpace();
        // This is the one place where <? is accepted; further on, ParseStartTag refuses it.
        if (LooksAt("<?xml") && !ParseDeclaration())
            return false;
        if (!SkipMisc())
            return false;
        std::optional<StartTag> root = ParseStartTag();
        if (!root)
            return false;
        if (root->name != "languages" || !root->attributes.empty())
            return Fail("the root must be <languages> without attributes");
        // An empty <languages/> is well formed here, and Parse then reports that the language was
        // not found.
        if (!root->empty_element && !ParseLanguages(language_id, texts, language_found))
            return false;
        if (!SkipMisc())
            return false;
        if (position_ != content_.size())
            return Fail("unexpected content after </languages>");
        return true;
    }

    // Only the encoding is looked at. A declaration that names none passes, as the bytes have
    // already been checked.
    bool ParseDeclaration()
    {
        const std::size_t end = content_.find("?>", position_);
        if (end == std::string_view::npos)
            return Fail("unterminated XML declaration");
        const std::string_view declaration = content_.substr(position_, end - position_);
        const std::size_t encoding = declaration.find("encoding");
        if (encoding != std::string_view::npos) {
            const std::size_t open = declaration.find_first_of("\"'", encoding);
            // A missing opening quote is carried over as npos, so the single test below catches
            // both a missing opening and a missing closing quote.
            const std::size_t close = open == std::string_view::npos
                                          ? open
                                          : declaration.find(declaration[open], open + 1);
            if (close == std::string_view::npos)
                return Fail("malformed XML declaration");
            std::string value(declaration.substr(open + 1, close - open - 1));
            // Encoding names do not depend on case, so UTF-8 and Utf-8 are both taken.
            for (char& c : value)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (value != "utf-8" && value != "utf8")
                return Fail("the file must be UTF-8, not \"" + value + "\"");
        }
        // Advance takes a distance, not a place. For <?xml version="1.0"?> at position 0, end is
        // 19 and the step is 21, just past the ?>.
        Advance(end + 2 - position_);
        return true;
    }

    bool ParseLanguages(std::string_view language_id, LanguageTexts& texts, bool& language_found)
    {
        std::vector<std::string> ids;
        for (;;) {
            if (!SkipMisc())
                return false;
            if (LooksAt("</"))
                return ParseEndTag("languages");
            std::optional<StartTag> tag = ParseStartTag();
            if (!tag)
                return false;
            if (tag->name != "language")
                return Fail("<" + tag->name + "> where <language> was expected");
            // Optional, so that a missing id can be told from an empty one.
            std::optional<std::string> id;
            for (const Attribute& attribute : tag->attributes) {
                if (attribute.name == "id")
                    id = Utf8FromUtf16(attribute.value);
                else if (attribute.name != "name")
                    return Fail("unknown attribute \"" + attribute.name + "\" of <language>");
            }
            if (!id)
                return Fail("<language> without an id");
            // Repeats are refused for every id, not just the wanted one, which also means that
            // texts is assigned at most once.
            for (const std::string& seen : ids) {
                if (seen == *id)
                    return Fail("language \"" + *id + "\" is given twice");
            }
            ids.push_back(*id);
            // The match is exact: "en" finds neither "EN" nor "en-US".
            const bool wanted = *id == language_id;
            language_found = language_found || wanted;
            // Each language gets its own map, so equal keys in two languages do not collide.
            LanguageTexts language_texts;
            if (!tag->empty_element && !ParseLanguage(language_texts))
                return false;
            if (wanted)
                texts = std::move(language_texts);
        }
    }

    bool ParseLanguage(LanguageTexts& texts)
    {
        // Anything but spaces, comments and <text> elements ends the parse; stray characters
        // between elements fail in ParseStartTag.
        for (;;) {
            if (!SkipMisc())
                return false;
            if (LooksAt("</"))
                return ParseEndTag("language");
            std::optional<StartTag> tag = ParseStartTag();
            if (!tag)
                return false;
            if (tag->name != "text")
                return Fail("<" + tag->name + "> where <text> was expected");
            if (tag->attributes.size() != 1 || tag->attributes[0].name != "key")
                return Fail("<text> takes exactly one attribute, key");
            std::string key = Utf8FromUtf16(tag->attributes[0].value);
            std::u16string text;
            // <text key="a"/> skips this and stores an empty text, the same as <text
            // key="a"></text>.
            if (!tag->empty_element && !ParseText(text))
                return false;
            // The key is copied rather than moved, because the message still needs it when emplace
            // finds it taken.
            if (!texts.emplace(key, std::move(text)).second)
                return Fail("key \"" + key + "\" is given twice");
        }
    }

    // The text runs to the next <, which must begin </text>, so a comment or a nested element
    // inside a text is refused. Spaces and line breaks are kept as written.
    bool ParseText(std::u16string& text)
    {
        const std::size_t end = std::min(content_.find('<', position_), content_.size());
        const std::string_view raw = content_.substr(position_, end - position_);
        // Decode has no position of its own, so a bad entity is reported with the line where the
        // text ends.
        position_ = end;
        std::optional<std::u16string> decoded = Decode(raw);
        if (!decoded)
            return false;
        text = std::move(*decoded);
        return ParseEndTag("text");
    }

    // Reads a whole tag up to and including its > or />. An empty result means that Fail has
    // already recorded the reason, so callers just return false.
    std::optional<StartTag> ParseStartTag()
    {
        if (!LooksAt("<") || LooksAt("</") || LooksAt("<!") || LooksAt("<?")) {
            Fail(position_ < content_.size() ? "an element was expected"
                                             : "the file ends where an element was expected");
            return std::nullopt;
        }
        Advance(1);
        StartTag tag;
        tag.name = ParseName();
        if (tag.name.empty()) {
            Fail("an element name was expected after <");
            return std::nullopt;
        }
        for (;;) {
            // Remembered because an attribute needs space before it: in <a b="1"c="2"> the c is
            // refused, while <a> and <a/> need none.
            const bool spaced = SkipSpace();
            if (LooksAt("/>")) {
                Advance(2);
                tag.empty_element = true;
                return tag;
            }
            if (LooksAt(">")) {
                Advance(1);
                return tag;
            }
            std::string name = ParseName();
            // An empty name also covers the end of the file and any character that cannot begin a
            // name, so each further pass of the loop consumes something.
            if (name.empty() || !spaced) {
                Fail("malformed tag <" + tag.name + ">");
                return std::nullopt;
            }
            SkipSpace();
            if (!LooksAt("=")) {
                Fail("attribute \"" + name + "\" has no value");
                return std::nullopt;
            }
            Advance(1);
            SkipSpace();
            // At the end of the file the zero stands in for a character and fails the quote test
            // below.
            const char quote = position_ < content_.size() ? content_[position_] : '\0';
            if (quote != '"' && quote != '\'') {
                Fail("the value of \"" + name + "\" must be quoted");
                return std::nullopt;
            }
            Advance(1);
            const std::size_t value_start = position_;
            const char stops[] = {quote, '<'};
            // The length is given because stops has no closing zero. The other kind of quote is
            // not a stop, so 'a"b' is a valid value.
            const std::size_t end = content_.find_first_of(std::string_view(stops, 2), position_);
            // Moved before the failures below, so that they name the line where the search
            // stopped.
            position_ = std::min(end, content_.size());
            if (end != std::string_view::npos && content_[end] == '<') {
                Fail("< inside the value of \"" + name + "\"");
                return std::nullopt;
            }
            if (end == std::string_view::npos) {
                Fail("the value of \"" + name + "\" is not closed");
                return std::nullopt;
            }
            const std::string_view raw = content_.substr(value_start, end - value_start);
            Advance(1);
            std::optional<std::u16string> value = Decode(raw);
            if (!value)
                return std::nullopt;
            for (const Attribute& attribute : tag.attributes) {
                if (attribute.name == name) {
                    Fail("attribute \"" + name + "\" is given twice");
                    return std::nullopt;
                }
            }
            tag.attributes.push_back({std::move(name), std::move(*value)});
        }
    }

    // Matches the name as a prefix and then demands > after optional space, so </text > passes,
    // while </textual> fails at the u.
    bool ParseEndTag(std::string_view name)
    {
        if (!LooksAt("</") || !content_.substr(position_ + 2).starts_with(name))
            return Fail("</" + std::string(name) + "> was expected");
        Advance(2 + name.size());
        SkipSpace();
        if (!LooksAt(">"))
            return Fail("</" + std::string(name) + "> was expected");
        Advance(1);
        return true;
    }

    // Entities and character references to UTF-16; the raw bytes are known to be valid UTF-8.
    std::optional<std::u16string> Decode(std::string_view raw)
    {
        std::u16string text;
        std::size_t i = 0;
        // Start of the stretch not yet copied. With "a&lt;b", flush copies "a" at i = 1, the
        // entity moves both i and plain to 5, and the last flush copies "b" at i = 6.
        std::size_t plain = 0;
        // Cuts fall only next to the ASCII characters & and ; or at the ends of raw, so no
        // multi-byte sequence is split and the conversion has a value.
        auto flush = [&] { text += *Utf16FromUtf8(raw.substr(plain, i - plain)); };
        while (i < raw.size()) {
            if (raw[i] != '&') {
                i = std::min(raw.find('&', i), raw.size());
                continue;
            }
            // Must run before i moves past the entity, or the entity's own characters would be
            // copied too.
            flush();
            const std::size_t end = raw.find(';', i);
            // The limit keeps a lone & from pairing with a distant semicolon. The longest code
            // point, &#1114111;, has its semicolon 9 places after the &, which leaves room for a
            // few leading zeros.
            if (end == std::string_view::npos || end - i > 12) {
                Fail("a lone & (write &amp;)");
                return std::nullopt;
            }
            const std::string_view entity = raw.substr(i + 1, end - i - 1);
            i = end + 1;
            plain = i;
            const std::optional<char32_t> code_point = EntityValue(entity);
            if (!code_point) {
                Fail("unknown entity &" + std::string(entity) + ";");
                return std::nullopt;
            }
            AppendUtf16(text, *code_point);
        }
        flush();
        return text;
    }

    // Takes what stands between & and ;, either one of the five names or a number such as #65 or
    // #x41, both of which give A.
    static std::optional<char32_t> EntityValue(std::string_view entity)
    {
        if (entity == "amp")
            return U'&';
        if (entity == "lt")
            return U'<';
        if (entity == "gt")
            return U'>';
        if (entity == "quot")
            return U'"';
        if (entity == "apos")
            return U'\'';
        if (entity.size() < 2 || entity[0] != '#')
            return std::nullopt;
        // Only a small x marks hexadecimal; with #X41 the X is taken for a decimal digit and
        // refused.
        const bool hex = entity[1] == 'x';
        const std::string_view digits = entity.substr(hex ? 2 : 1);
        if (digits.empty())
            return std::nullopt;
        char32_t value = 0;
        for (char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return std::nullopt;
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            // Tested after every digit, so the value stays small enough that the next
            // multiplication by 16 cannot overflow 32 bits.
            if (value > 0x10FFFF)
                return std::nullopt;
        }
        // A lone surrogate would leave half a pair in the UTF-16 text; characters beyond 0xFFFF
        // are given by their full code point instead.
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        return value;
    }

    // Returns an empty string, without moving, when no name character is at the position; the
    // callers treat that as an error.
    std::string ParseName()
    {
        const std::size_t start = position_;
        while (position_ < content_.size()) {
            const char c = content_[position_];
            const bool name_char = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                   (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
                                   c == ':';
            if (!name_char)
                break;
            ++position_;
        }
        return std::string(content_.substr(start, position_ - start));
    }

    // Spaces and comments between elements.
    bool SkipMisc()
    {
        // Loops because a comment may be followed by more space and further comments.
        for (;;) {
            SkipSpace();
            if (!LooksAt("<!--"))
                return true;
            // The search starts behind the opening mark, so that <!--> is not closed by its own
            // dashes.
            const std::size_t end = content_.find("-->", position_ + 4);
            if (end == std::string_view::npos)
                return Fail("unterminated comment");
            Advance(end + 3 - position_);
        }
    }

    // The result says whether there was any space, which ParseStartTag needs between attributes.
    bool SkipSpace()
    {
        const std::size_t start = position_;
        while (position_ < content_.size() &&
               (content_[position_] == ' ' || content_[position_] == '\t' ||
                content_[position_] == '\r' || content_[position_] == '\n'))
            ++position_;
        return position_ != start;
    }

    bool LooksAt(std::string_view text) const
    {
        // Near the end of the file this is simply false. The position must not pass the end, where
        // substr would throw; at the end itself it gives an empty view.
        return content_.substr(position_).starts_with(text);
    }

    // Has no bounds check: callers step only over characters they have already matched.
    void Advance(std::size_t count) { position_ += count; }

    // Lines are counted only for the message of a failure, not on every character read.
    bool Fail(std::string message)
    {
        error_ = std::move(message);
        error_line_ =
            1 + static_cast<int>(std::count(content_.begin(), content_.begin() + position_, '\n'));
        return false;
    }

    // A view, so the caller's bytes must outlive the parser.
    std::string_view content_;
    std::size_t position_ = 0;
    int error_line_ = 1;
    std::string error_;
};

} // namespace

LanguageFile ParseLanguageFile(std::string_view content, std::string_view language_id)
{
    // A new parser for each call, since position and error are not reset between parses.
    return LanguageParser(content).Parse(language_id);
}

LanguageFile ReadLanguageFile(const std::filesystem::path& path, std::string_view language_id)
{
    // Binary, so that the parser sees the bytes as they are on disk.
    std::ifstream file(path, std::ios::binary);
    std::string content;
    // In blocks: a stream iterator costs a call per character.
    char block[16384];
    // The last, shorter block makes read fail but still counts its bytes, hence the second test. A
    // file of 40000 bytes arrives as 16384, 16384 and 7232.
    while (file.read(block, sizeof block) || file.gcount() > 0)
        content.append(block, static_cast<std::size_t>(file.gcount()));
    // Checked after the loop, which adds nothing if the file did not open. An empty file passes
    // here and is refused by the parser for lacking an element.
    if (!file.is_open() || file.bad())
        return {{}, path.string() + ": cannot be read"};
    LanguageFile result = ParseLanguageFile(content, language_id);
    if (!result.error.empty())
        result.error = path.string() + ": " + result.error;
    return result;
}

} // namespace velmorant
