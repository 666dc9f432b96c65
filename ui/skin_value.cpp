/*
 * Reads one property value of a skin file from the token walk into a SkinValue. The element's name
 * picks the branch, and helpers read the numbers, policies and string lists inside it, each
 * leaving the walk on the end of what it read. Failures travel two ways at once: the cause is
 * raised on the tokens, which keep the first one, and an empty result passes up to the caller.
 */
#include "ui/skin_value.h"

#include "ui/skin_enums.h"
#include "ui/skin_tokens.h"

#include <array>

namespace velmorant::ui {

namespace {

using namespace Qt::StringLiterals;

std::optional<int> ReadNumber(SkinTokens& xml)
{
    bool ok = false;
    // The whole text must be a decimal number that fits an int: " 12 " gives 12, while "12px" and
    // an empty text fail. If the element held another element, that error was raised first and
    // stays.
    const int number = xml.ReadElementText().trimmed().toInt(&ok);
    if (!ok) {
        xml.RaiseError(u"not a whole number"_s);
        return std::nullopt;
    }
    return number;
}

// The numbers an element holds as children of the given names (<width>, <height>, ...), each
// once and in any order; other children make it malformed.
template <std::size_t Count>
std::optional<std::array<int, Count>> ReadNumbers(SkinTokens& xml,
                                                  const std::array<QLatin1StringView, Count>& names)
{
    // Results follow the order of names, not of the file: for width and height,
    // <height>20</height><width>10</width> gives {10, 20}.
    std::array<int, Count> numbers{};
    std::array<bool, Count> seen{};
    while (xml.ReadNextStartElement()) {
        std::size_t i = 0;
        while (i < Count && xml.Name() != names[i])
            ++i;
        // i == Count means that no name matched; seen catches a part given twice, which would
        // otherwise silently replace the first.
        if (i == Count || seen[i]) {
            xml.RaiseError(u"unexpected <%1>"_s.arg(xml.Name()));
            return std::nullopt;
        }
        const std::optional<int> number = ReadNumber(xml);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
        seen[i] = true;
    }
    // The loop above ends alike at the element's end and after an error, so a part is reported
    // missing only when nothing else went wrong.
    for (const bool found : seen) {
        if (!found && !xml.HasError())
            xml.RaiseError(u"a part of the value is missing"_s);
    }
    if (xml.HasError())
        return std::nullopt;
    return numbers;
}

std::optional<QSizePolicy::Policy> ReadPolicy(SkinTokens& xml, QLatin1StringView name)
{
    const QString policy_name = xml.Attribute(name);
    const std::optional<QSizePolicy::Policy> policy =
        SkinSizePolicy(u"QSizePolicy::"_s + policy_name);
    if (!policy)
        xml.RaiseError(u"unknown size policy \"%1\""_s.arg(policy_name));
    return policy;
}

bool ReadSizePolicy(SkinTokens& xml, SkinValue& value)
{
    // Both attributes must be read before the stretches: Attribute looks at the current token, and
    // reading the children moves off the start.
    const std::optional<QSizePolicy::Policy> horizontal = ReadPolicy(xml, "hsizetype"_L1);
    const std::optional<QSizePolicy::Policy> vertical = horizontal ? ReadPolicy(xml, "vsizetype"_L1)
                                                                   : std::nullopt;
    if (!vertical)
        return false;
    const auto stretch = ReadNumbers<2>(xml, {"horstretch"_L1, "verstretch"_L1});
    if (!stretch)
        return false;
    value.size_policy = QSizePolicy(*horizontal, *vertical);
    value.size_policy.setHorizontalStretch((*stretch)[0]);
    value.size_policy.setVerticalStretch((*stretch)[1]);
    return true;
}

bool ReadStringList(SkinTokens& xml, SkinValue& value)
{
    while (xml.ReadNextStartElement()) {
        if (xml.Name() != "string"_L1) {
            xml.RaiseError(u"unexpected <%1> in a string list"_s.arg(xml.Name()));
            return false;
        }
        value.strings.append(xml.ReadElementText());
    }
    // An empty list is valid; the test tells the list's end from an error that stopped the loop.
    return !xml.HasError();
}

} // namespace

std::optional<SkinValue> ReadSkinValue(SkinTokens& xml)
{
    using Type = SkinValue::Type;
    SkinValue value;
    const QStringView element = xml.Name();
    if (element == "string"_L1) {
        // The type is already kString by default, and the text is not trimmed, as its white space
        // may be meant.
        value.text = xml.ReadElementText();
    } else if (element == "number"_L1) {
        value.type = Type::kNumber;
        const std::optional<int> number = ReadNumber(xml);
        if (!number)
            return std::nullopt;
        value.number = *number;
    } else if (element == "bool"_L1) {
        value.type = Type::kBool;
        const QString text = xml.ReadElementText().trimmed();
        // Only these two lower-case words pass; "True" or "1" is an error.
        if (text != "true"_L1 && text != "false"_L1) {
            xml.RaiseError(u"not true or false"_s);
            return std::nullopt;
        }
        value.flag = text == "true"_L1;
    } else if (element == "enum"_L1 || element == "set"_L1) {
        value.type = element == "enum"_L1 ? Type::kEnum : Type::kSet;
        // Kept as names here; this reader does not check that they exist.
        value.text = xml.ReadElementText().trimmed();
    } else if (element == "size"_L1) {
        value.type = Type::kSize;
        const auto numbers = ReadNumbers<2>(xml, {"width"_L1, "height"_L1});
        if (!numbers)
            return std::nullopt;
        value.size = QSize((*numbers)[0], (*numbers)[1]);
    } else if (element == "rect"_L1) {
        value.type = Type::kRect;
        const auto numbers = ReadNumbers<4>(xml, {"x"_L1, "y"_L1, "width"_L1, "height"_L1});
        if (!numbers)
            return std::nullopt;
        value.rect = QRect((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
    } else if (element == "sizepolicy"_L1) {
        value.type = Type::kSizePolicy;
        if (!ReadSizePolicy(xml, value))
            return std::nullopt;
    } else if (element == "stringlist"_L1) {
        value.type = Type::kStringList;
        if (!ReadStringList(xml, value))
            return std::nullopt;
    } else {
        xml.RaiseError(u"unknown kind of value <%1>"_s.arg(element));
        return std::nullopt;
    }
    // ReadElementText reports failure only on the tokens, so the string, enum and set branches
    // depend on this test.
    if (xml.HasError())
        return std::nullopt;
    return value;
}

} // namespace velmorant::ui
