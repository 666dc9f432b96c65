/*
 * Writes JSON piece by piece, straight to the stream. A stack of open containers decides the
 * commas, line breaks and indentation: each value and key goes through BeforeValue, and Close ends
 * the innermost container. Callers have to pair each Begin with its End and write a Key before
 * each value in an object.
 */
#include "tools/velmorantctl/json_writer.h"

#include <ostream>

namespace velmorant::ctl {

void JsonWriter::BeginObject()
{
    BeforeValue();
    out_ << '{';
    levels_.push_back({false, true});
}

void JsonWriter::EndObject()
{
    Close('}');
}

void JsonWriter::BeginArray(bool one_line)
{
    BeforeValue();
    out_ << '[';
    levels_.push_back({one_line, true});
}

void JsonWriter::EndArray()
{
    Close(']');
}

// The key takes the comma and line break of its member; the flag then keeps the value that follows
// on the same line.
void JsonWriter::Key(std::string_view name)
{
    BeforeValue();
    Quoted(name);
    out_ << ": ";
    after_key_ = true;
}

void JsonWriter::Number(std::int64_t value)
{
    BeforeValue();
    out_ << value;
}

void JsonWriter::String(std::string_view utf8)
{
    BeforeValue();
    Quoted(utf8);
}

void JsonWriter::Quoted(std::string_view utf8)
{
    constexpr char kDigits[] = "0123456789abcdef";
    out_ << '"';
    for (const char character : utf8) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character in the test below.
        const auto byte = static_cast<unsigned char>(character);
        switch (character) {
        case '"':
            out_ << "\\\"";
            break;
        case '\\':
            out_ << "\\\\";
            break;
        case '\n':
            out_ << "\\n";
            break;
        case '\r':
            out_ << "\\r";
            break;
        case '\t':
            out_ << "\\t";
            break;
        default:
            if (byte < 0x20)
                out_ << "\\u00" << kDigits[byte >> 4] << kDigits[byte & 0x0F];
            else
                out_ << character;
        }
    }
    out_ << '"';
}

void JsonWriter::Null()
{
    BeforeValue();
    out_ << "null";
}

// A value either follows its key on the same line or starts a new element of its container.
void JsonWriter::BeforeValue()
{
    if (after_key_) {
        after_key_ = false;
        return;
    }
    // The outermost value has no container, so it gets neither comma nor line break.
    if (levels_.empty())
        return;
    Level& level = levels_.back();
    if (!level.empty)
        out_ << ',';
    if (level.one_line) {
        if (!level.empty)
            out_ << ' ';
    } else {
        NewLine(levels_.size());
    }
    level.empty = false;
}

void JsonWriter::Close(char bracket)
{
    // Needs an open container. Its level is popped first, so the bracket is indented like the line
    // that opened it; an empty container stays on one line, as {} or [].
    const Level level = levels_.back();
    levels_.pop_back();
    if (!level.empty && !level.one_line)
        NewLine(levels_.size());
    out_ << bracket;
    // Closing the outermost container ends the output with a line break.
    if (levels_.empty())
        out_ << '\n';
}

void JsonWriter::NewLine(std::size_t depth)
{
    out_ << '\n';
    for (std::size_t i = 0; i < depth; ++i)
        out_ << "  ";
}

} // namespace velmorant::ctl
