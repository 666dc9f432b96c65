#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace velmorant::ctl {

// Writes indented JSON to a stream, two spaces a level. Arrays opened with one_line keep their
// values on one line, for short lists of numbers.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray(bool one_line = false);
    void EndArray();

    // The name of the next member of the innermost object.
    void Key(std::string_view name);
    void Number(std::int64_t value);
    // Well-formed UTF-8; quotes, backslashes and control characters are escaped.
    void String(std::string_view utf8);
    void Null();

private:
    struct Level {
        bool one_line;
        bool empty;
    };

    void BeforeValue();
    void Quoted(std::string_view utf8);
    void Close(char bracket);
    void NewLine(std::size_t depth);

    std::ostream& out_;
    std::vector<Level> levels_;
    bool after_key_ = false;
};

} // namespace velmorant::ctl
