/*
 * Turns skin XML into a flat list of start, end and text tokens, packs that list into sealed bytes
 * and unpacks it again. Both ways in fill the same list, hold nesting to one depth limit and
 * refuse unbalanced input, so the walk can count on a start having its end. The walking methods
 * advance through Next, which moves one shared position; reading or skipping an element leaves
 * that position on its end token. The first error sticks and stops the walk, so a caller may test
 * for it after several reads.
 */
#include "ui/skin_tokens.h"

#include "ui/sealed_bytes.h"

#include <QHash>
#include <QXmlStreamReader>

#include <cstring>
#include <limits>

namespace velmorant::ui {

namespace {

using namespace Qt::StringLiterals;

// "VSKT" and the layout's version: bytes of another layout are not read.
constexpr quint32 kMagic = 0x56534B54;
// Raise this with any change to the order of the fields or to the values of Kind, since both are
// written as plain numbers and kept bytes would otherwise be misread.
constexpr quint32 kVersion = 2;
// Far deeper than any skin, and shallow enough for the builder, which walks the tree by recursion.
constexpr int kMaxDepth = 256;

} // namespace

SkinTokens SkinTokens::FromXml(const QByteArray& xml)
{
    SkinTokens tokens;
    QXmlStreamReader reader(xml);
    // Text of nothing but white space is kept only where it is all an element holds.
    std::optional<Token> pending_space;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        const int line = static_cast<int>(reader.lineNumber());
        if (type == QXmlStreamReader::Characters) {
            if (!reader.isWhitespace()) {
                pending_space.reset();
                tokens.tokens_.push_back({Kind::kText, line, reader.text().toString(), {}});
            } else if (!tokens.tokens_.empty() && tokens.tokens_.back().kind == Kind::kStart) {
                // Held back until the next tag decides: in "<a> <b/></a>" the space is dropped
                // when <b> starts, in "<a> </a>" it is added just before the end token.
                pending_space = Token{Kind::kText, line, reader.text().toString(), {}};
            }
        } else if (type == QXmlStreamReader::StartElement) {
            if (++depth > kMaxDepth) {
                // Raising the error on the reader sends this case through the same exit as
                // malformed XML, with the reader's own line and column.
                reader.raiseError(u"elements nested deeper than %1"_s.arg(kMaxDepth));
                break;
            }
            pending_space.reset();
            Token token{Kind::kStart, line, reader.name().toString(), {}};
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                token.attributes.append(
                    {attribute.name().toString(), attribute.value().toString()});
            tokens.tokens_.push_back(std::move(token));
        } else if (type == QXmlStreamReader::EndElement) {
            --depth;
            if (pending_space)
                tokens.tokens_.push_back(*std::exchange(pending_space, std::nullopt));
            tokens.tokens_.push_back({Kind::kEnd, line, {}, {}});
        }
    }
    if (reader.hasError()) {
        // What was read before the error is dropped, so half a skin is never walked.
        tokens.tokens_.clear();
        tokens.error_ = reader.errorString();
        tokens.error_line_ = static_cast<int>(reader.lineNumber());
        tokens.error_column_ = static_cast<int>(reader.columnNumber());
    }
    return tokens;
}

// The kept form: a header, every distinct string once (its length in UTF-16 units, then the
// units), then each token as its kind, its line and the numbers of its strings, then a digest of
// all before it. Names repeat thousands of times in a skin and are made once each as the tokens
// are read back.
QByteArray SkinTokens::ToBytes() const
{
    QHash<QString, quint32> numbers;
    QList<QString> strings;
    const auto number_of = [&](const QString& text) {
        auto found = numbers.constFind(text);
        if (found == numbers.cend()) {
            // A new string's number is its index in strings, taken before the append; FromBytes
            // relies on that order to look strings up.
            found = numbers.insert(text, static_cast<quint32>(strings.size()));
            strings.append(text);
        }
        return found.value();
    };
    std::vector<quint32> fields;
    for (const Token& token : tokens_) {
        fields.push_back(static_cast<quint32>(token.kind));
        fields.push_back(static_cast<quint32>(token.line));
        if (token.kind == Kind::kEnd)
            continue;
        fields.push_back(number_of(token.text));
        if (token.kind != Kind::kStart)
            continue;
        fields.push_back(static_cast<quint32>(token.attributes.size()));
        for (const auto& [name, value] : token.attributes) {
            fields.push_back(number_of(name));
            fields.push_back(number_of(value));
        }
    }
    QByteArray bytes;
    const auto append = [&bytes](quint32 value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    append(kMagic);
    append(kVersion);
    append(static_cast<quint32>(strings.size()));
    append(static_cast<quint32>(tokens_.size()));
    for (const QString& text : strings) {
        append(static_cast<quint32>(text.size()));
        bytes.append(reinterpret_cast<const char*>(text.utf16()),
                     static_cast<qsizetype>(text.size() * sizeof(char16_t)));
    }
    for (const quint32 field : fields)
        append(field);
    return SealedBytes(std::move(bytes));
}

namespace {

// Reads the kept form without passing its end.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

    bool Read(quint32& value)
    {
        if (bytes_.size() - offset_ < static_cast<qsizetype>(sizeof value))
            return false;
        // Copied rather than cast: a string of odd length, such as one unit in two bytes, leaves
        // the numbers after it off a four-byte boundary.
        std::memcpy(&value, bytes_.constData() + offset_, sizeof value);
        offset_ += sizeof value;
        return true;
    }
    bool Read(QString& text)
    {
        quint32 length = 0;
        // The bytes left are halved instead of the length doubled, so a huge length cannot
        // overflow its way past the test.
        if (!Read(length) || (bytes_.size() - offset_) / 2 < static_cast<qsizetype>(length))
            return false;
        text.resize(length);
        std::memcpy(text.data(), bytes_.constData() + offset_, length * sizeof(char16_t));
        offset_ += length * sizeof(char16_t);
        return true;
    }
    bool AtEnd() const { return offset_ == bytes_.size(); }
    qsizetype Left() const { return bytes_.size() - offset_; }

private:
    QByteArrayView bytes_;
    qsizetype offset_ = 0;
};

} // namespace

std::optional<SkinTokens> SkinTokens::FromBytes(const QByteArray& bytes)
{
    // The body is a view that begins after the magic and the version, so the two counts are the
    // next thing to read.
    const std::optional<QByteArrayView> body = UnsealedBytes(bytes, kMagic, kVersion);
    if (!body)
        return std::nullopt;
    ByteReader in(*body);
    quint32 string_count = 0;
    quint32 token_count = 0;
    // Every string and token takes at least four bytes, so a count past that is not these bytes'.
    if (!in.Read(string_count) || !in.Read(token_count) || string_count > in.Left() / 4 ||
        token_count > in.Left() / 4)
        return std::nullopt;
    QList<QString> strings(string_count);
    for (QString& text : strings) {
        if (!in.Read(text))
            return std::nullopt;
    }
    const auto read_string = [&](QString& text) {
        quint32 number = 0;
        if (!in.Read(number) || number >= string_count)
            return false;
        // Assigning a QString shares its data, so a name used a thousand times still has one
        // buffer.
        text = strings[number];
        return true;
    };
    SkinTokens tokens;
    tokens.tokens_.resize(token_count);
    int depth = 0;
    for (Token& token : tokens.tokens_) {
        quint32 kind = 0;
        quint32 line = 0;
        if (!in.Read(kind) || !in.Read(line) || kind > static_cast<quint32>(Kind::kText) ||
            line > static_cast<quint32>(std::numeric_limits<int>::max()))
            return std::nullopt;
        token.kind = static_cast<Kind>(kind);
        token.line = static_cast<int>(line);
        if (token.kind == Kind::kEnd) {
            // An end with no open start would take the depth below zero; starts left open are
            // caught after the loop.
            if (--depth < 0)
                return std::nullopt;
            continue;
        }
        if (!read_string(token.text))
            return std::nullopt;
        if (token.kind == Kind::kText)
            continue;
        if (++depth > kMaxDepth)
            return std::nullopt;
        // An attribute is two string numbers, eight bytes, so the bytes left bound the count
        // before the list is resized to it.
        quint32 attribute_count = 0;
        if (!in.Read(attribute_count) || attribute_count > in.Left() / 8)
            return std::nullopt;
        token.attributes.resize(attribute_count);
        for (auto& [name, value] : token.attributes) {
            if (!read_string(name) || !read_string(value))
                return std::nullopt;
        }
    }
    // Bytes left over, an element still open or no token at all also make the whole input invalid.
    if (!in.AtEnd() || depth != 0 || tokens.tokens_.empty())
        return std::nullopt;
    return tokens;
}

SkinTokens SkinTokens::FromStart() const
{
    SkinTokens tokens;
    // Only the tokens are copied; the position and the error keep their initial values, and this
    // object's own walk is not disturbed.
    tokens.tokens_ = tokens_;
    return tokens;
}

const SkinTokens::Token* SkinTokens::Next()
{
    if (HasError() || next_ >= tokens_.size())
        return nullptr;
    // At the end current_ stays on the last token, so Line still has a line to report.
    current_ = next_++;
    return &tokens_[current_];
}

bool SkinTokens::ReadNextStartElement()
{
    // Texts between elements are passed over. The end token that gives false is consumed, so the
    // next call goes on among the parent's children; a child must therefore be read or skipped to
    // its end before its sibling is asked for.
    while (const Token* token = Next()) {
        if (token->kind == Kind::kStart)
            return true;
        if (token->kind == Kind::kEnd)
            return false;
    }
    return false;
}

QStringView SkinTokens::Name() const
{
    // The first test also covers an empty list, where current_ is 0 and there is no token to look
    // at.
    if (current_ >= tokens_.size() || tokens_[current_].kind != Kind::kStart)
        return {};
    return tokens_[current_].text;
}

const QList<std::pair<QString, QString>>& SkinTokens::Attributes() const
{
    // A reference is returned, so the empty answer needs a list that outlives the call.
    static const QList<std::pair<QString, QString>> none;
    if (current_ >= tokens_.size() || tokens_[current_].kind != Kind::kStart)
        return none;
    return tokens_[current_].attributes;
}

// A missing attribute and an empty one both come out empty; a caller that must tell them apart has
// to look through Attributes.
QString SkinTokens::Attribute(QLatin1StringView name) const
{
    for (const auto& [key, value] : Attributes()) {
        if (key == name)
            return value;
    }
    return {};
}

QString SkinTokens::ReadElementText()
{
    QString text;
    // Expects to stand on the element's start and stops on its end. The pieces are joined, as a
    // comment in the XML can split one text into several tokens.
    while (const Token* token = Next()) {
        if (token->kind == Kind::kEnd)
            return text;
        if (token->kind == Kind::kStart) {
            RaiseError(u"expected text in <%1>, not an element"_s.arg(token->text));
            return {};
        }
        text += token->text;
    }
    return text;
}

void SkinTokens::SkipCurrentElement()
{
    // The element stood on counts as open already. From <a> in "<a><b/></a>" the depth goes 1, 2
    // at <b>, 1 at its end and 0 at the end of <a>.
    int depth = 1;
    while (const Token* token = Next()) {
        if (token->kind == Kind::kStart)
            ++depth;
        else if (token->kind == Kind::kEnd && --depth == 0)
            return;
    }
}

void SkinTokens::RaiseError(const QString& message)
{
    // The first error is kept, so a caller can raise a general one after a failed read without
    // hiding the precise cause.
    if (HasError())
        return;
    error_ = message;
    error_line_ = Line();
}

QString SkinTokens::ErrorString() const
{
    // Only errors from the XML reader have a column; those raised in the walk leave it at -1.
    if (error_column_ >= 0)
        return u"line %1, column %2: %3"_s.arg(error_line_).arg(error_column_).arg(error_);
    return u"line %1: %2"_s.arg(error_line_).arg(error_);
}

int SkinTokens::Line() const
{
    // After a failed FromXml there are no tokens, and the line of the error stands in.
    return current_ < tokens_.size() ? tokens_[current_].line : error_line_;
}

} // namespace velmorant::ui
