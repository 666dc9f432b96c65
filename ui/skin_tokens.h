#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace velmorant::ui {

// The elements, attributes and texts of a skin file, read once from its XML and walked by the
// builder the way it would walk a QXmlStreamReader. They can be kept as bytes and read back far
// faster than the XML is read, which is what the skin cache does.
class SkinTokens final {
public:
    // The tokens of an XML text; none and an error (with line and column) when it is malformed.
    static SkinTokens FromXml(const QByteArray& xml);
    // Tokens kept by ToBytes; nothing for bytes that are not such tokens, whole and balanced.
    static std::optional<SkinTokens> FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;
    // The same tokens, walked again from their start.
    SkinTokens FromStart() const;

    // The walk, as QXmlStreamReader's calls of the same names: to the next start element inside
    // the current one (false at its end or after an error), its name and attributes, the text of
    // an element that holds only text, and past the rest of the current element.
    bool ReadNextStartElement();
    QStringView Name() const;
    QString Attribute(QLatin1StringView name) const;
    const QList<std::pair<QString, QString>>& Attributes() const;
    QString ReadElementText();
    void SkipCurrentElement();
    // No token is left, or an error stopped the walk.
    bool AtEnd() const { return HasError() || next_ >= tokens_.size(); }

    void RaiseError(const QString& message);
    bool HasError() const { return !error_.isEmpty(); }
    QString ErrorString() const;
    // The line of the current element in the file.
    int Line() const;

private:
    enum class Kind : std::uint8_t { kStart, kEnd, kText };
    struct Token {
        Kind kind = Kind::kText;
        int line = 0;
        QString text; // an element's name, or the text
        QList<std::pair<QString, QString>> attributes;
    };

    // The next token, or null at the end.
    const Token* Next();

    std::vector<Token> tokens_;
    std::size_t current_ = 0; // the token last read
    std::size_t next_ = 0;
    QString error_;
    int error_line_ = 0;
    int error_column_ = -1;
};

} // namespace velmorant::ui
