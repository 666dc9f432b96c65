/*
 * Turns Qt Designer UI files and menu files into plain lists that the skin checks can search.
 * ReadWidget and ReadElements call each other down the element tree, and ReadPropertyValue handles
 * the values on the way. Each of them reads its element up to the end tag, so the caller's loop
 * continues at the right depth. A wrong root element gives only an error, while malformed XML
 * further down leaves what was read so far beside the error.
 */
#include "tests/res/skin_file.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace velmorant::test {

namespace {

QString Attribute(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

void ReadElements(QXmlStreamReader& xml, int owner, SkinFile& file);

// A property's value: strings, booleans and string lists are kept, images are collected.
QStringList ReadPropertyValue(QXmlStreamReader& xml, const QString& property_name, SkinFile& file)
{
    QStringList value;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"string" || xml.name() == u"bool" || xml.name() == u"number") {
            value.append(xml.readElementText());
            if (property_name == u"styleSheet")
                file.images.append(StyleSheetUrls(value.back()));
        } else if (xml.name() == u"stringlist") {
            while (xml.readNextStartElement())
                value.append(xml.readElementText());
        } else if (xml.name() == u"pixmap") {
            file.images.append(xml.readElementText());
        } else if (xml.name() == u"iconset") {
            // Images are taken from the child elements of the icon set; text placed directly in it
            // is passed over.
            while (xml.readNextStartElement())
                file.images.append(xml.readElementText());
        } else {
            // A value such as a rectangle has child elements of its own. Unless it is skipped
            // whole, the loop would step into them and stop at the first inner end tag.
            xml.skipCurrentElement();
        }
    }
    return value;
}

void ReadWidget(QXmlStreamReader& xml, int parent, SkinFile& file)
{
    // The widget is added before its children, so a parent sits earlier in the list than they do.
    // Children get an index and not a pointer, because adding them may move the vector's storage.
    const int index = static_cast<int>(file.widgets.size());
    file.widgets.push_back({Attribute(xml, "class"), Attribute(xml, "name"), parent, {}});
    ReadElements(xml, index, file);
}

// Everything inside a widget or a layout; widgets found in layouts belong to `owner`.
void ReadElements(QXmlStreamReader& xml, int owner, SkinFile& file)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == u"widget") {
            ReadWidget(xml, owner, file);
        } else if (xml.name() == u"property" || xml.name() == u"attribute") {
            const QString name = Attribute(xml, "name");
            const bool dynamic = Attribute(xml, "stdset") == u"0";
            // Read for every property, as this moves the reader past the element and collects its
            // images. Below, an ordinary property is kept only if it has exactly one value.
            const QStringList value = ReadPropertyValue(xml, name, file);
            if (owner < 0)
                continue;
            // The reference is used up before another widget is added, which could make it dangle.
            SkinWidget& widget = file.widgets[static_cast<std::size_t>(owner)];
            if (dynamic)
                widget.dynamic_properties[name] = value;
            else if (value.size() == 1)
                widget.properties[name] = value.front();
        } else {
            if (xml.name() == u"layout" || xml.name() == u"spacer")
                file.layout_names.append(Attribute(xml, "name"));
            ReadElements(xml, owner, file);
        }
    }
}

} // namespace

SkinFile ParseSkinFile(const QByteArray& content)
{
    SkinFile file;
    QXmlStreamReader xml(content);
    if (!xml.readNextStartElement() || xml.name() != u"ui") {
        file.error = QStringLiteral("the root element is not <ui>");
        return file;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == u"widget")
            ReadWidget(xml, -1, file);
        else
            xml.skipCurrentElement();
    }
    // A read error just ends the loops as if the element were finished, so it has to be asked for
    // here.
    if (xml.hasError())
        file.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return file;
}

QStringList StyleSheetUrls(const QString& style_sheet)
{
    // Quotes and surrounding blanks stay out of the capture: url( "a.png" ) gives a.png.
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*["']?([^"')]+?)["']?\s*\))"));
    QStringList urls;
    for (const QRegularExpressionMatch& match : url.globalMatch(style_sheet))
        urls.append(match.captured(1));
    return urls;
}

MenuEntries ParseMenuEntries(const QByteArray& content)
{
    MenuEntries entries;
    QXmlStreamReader xml(content);
    if (!xml.readNextStartElement() || xml.name() != u"menu") {
        entries.error = QStringLiteral("the root element is not <menu>");
        return entries;
    }
    // Visits all elements whatever their depth, so items in sub-menus need no recursion.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"item") {
            // An unnamed item adds no name but still adds a caption key, empty if it has none, so
            // the two lists cannot be matched by position.
            if (xml.attributes().hasAttribute(QLatin1String("name")))
                entries.names.append(Attribute(xml, "name"));
            entries.text_keys.append(Attribute(xml, "text"));
        }
    }
    if (xml.hasError())
        entries.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return entries;
}

} // namespace velmorant::test
