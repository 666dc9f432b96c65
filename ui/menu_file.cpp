/*
 * Turns the XML of a menu into a tree of MenuItem records, or into an error text with no items.
 * ParseMenuFile checks the root element and hands its contents to ReadItems, which calls itself
 * for nested items. Both move the same reader forward, so each level must consume exactly its own
 * element. ReadItems words the errors of the format itself, and ParseMenuFile adds those of
 * malformed XML.
 */
#include "ui/menu_file.h"

#include <QXmlStreamReader>

namespace velmorant::ui {

namespace {

// Accepts just the two lower-case words; for "True" or "1" it returns false and leaves result as
// it was.
bool ReadBoolean(QStringView value, bool& result)
{
    if (value == u"true") {
        result = true;
        return true;
    }
    if (value == u"false") {
        result = false;
        return true;
    }
    return false;
}

QString Where(const QXmlStreamReader& reader, const QString& what)
{
    return QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(what);
}

// Reads the elements inside the current one, up to its end tag.
bool ReadItems(QXmlStreamReader& reader, std::vector<MenuItem>& items, QString& error)
{
    while (reader.readNextStartElement()) {
        MenuItem item;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"separator") {
            if (!attributes.isEmpty()) {
                error = Where(reader, QStringLiteral("a separator takes no attributes"));
                return false;
            }
            item.separator = true;
            // Moves past the separator's end tag; otherwise the next readNextStartElement would
            // stop there and end the loop as if the parent were finished.
            reader.skipCurrentElement();
            items.push_back(std::move(item));
            continue;
        }
        if (reader.name() != u"item") {
            error = Where(reader, QStringLiteral("unknown element <%1>").arg(reader.name()));
            return false;
        }
        for (const QXmlStreamAttribute& attribute : attributes) {
            if (attribute.name() == u"name") {
                item.name = attribute.value().toString();
            } else if (attribute.name() == u"text") {
                item.text_key = attribute.value().toString();
            } else if (attribute.name() == u"visible") {
                if (!ReadBoolean(attribute.value(), item.visible)) {
                    error = Where(reader, QStringLiteral("visible is true or false"));
                    return false;
                }
            } else {
                error = Where(reader, QStringLiteral("unknown attribute %1").arg(attribute.name()));
                return false;
            }
        }
        // Kept now, because reading the children moves the reader on to the item's end tag.
        const qint64 line = reader.lineNumber();
        if (!ReadItems(reader, item.children, error))
            return false;
        // A name is what the owner gets when the item is chosen, so just an item that opens a
        // sub-menu can do without one.
        if (item.name.isEmpty() && item.children.empty()) {
            error = QStringLiteral("line %1: an item without sub-items needs a name").arg(line);
            return false;
        }
        items.push_back(std::move(item));
    }
    // The loop stops at the parent's end tag and also on malformed XML; the latter returns false
    // with error still empty, for ParseMenuFile to fill in.
    return !reader.hasError();
}

} // namespace

MenuFile ParseMenuFile(const QByteArray& content)
{
    MenuFile file;
    QXmlStreamReader reader(content);
    if (!reader.readNextStartElement() || reader.name() != u"menu") {
        file.error = reader.hasError() ? Where(reader, reader.errorString())
                                       : QStringLiteral("the root element is not <menu>");
        return file;
    }
    if (!reader.attributes().isEmpty()) {
        file.error = Where(reader, QStringLiteral("<menu> takes no attributes"));
        return file;
    }
    if (ReadItems(reader, file.items, file.error)) {
        // Nothing may follow the root element but comments and white space.
        while (!reader.atEnd() && !reader.hasError()) {
            reader.readNext();
            if (reader.isStartElement()) {
                file.error = Where(reader, QStringLiteral("a second root element"));
                break;
            }
        }
    }
    // An error already worded is more precise and is kept.
    if (file.error.isEmpty() && reader.hasError())
        file.error = Where(reader, reader.errorString());
    // Drops the entries read before the error, so callers never see half a menu.
    if (!file.error.isEmpty())
        file.items.clear();
    return file;
}

} // namespace velmorant::ui
