/*
 * Formats writes and status words as text and appends lines to a file up to a byte limit. The
 * format functions return lines without a newline, which WriteLog::Add puts after them.
 */
#include "tools/virtual-mouse/write_log.h"

namespace velmorant::virtual_mouse {

std::string WriteLogLine(Wire wire, std::span<const std::uint8_t> bytes)
{
    return WriteLogLine(wire == Wire::Cable ? "cable" : "receiver", bytes);
}

std::string WriteLogLine(std::string_view transport, std::span<const std::uint8_t> bytes)
{
    std::string line(transport);
    for (const std::uint8_t byte : bytes) {
        // Exactly a space, two hex digits and the closing null.
        char hex[4];
        std::snprintf(hex, sizeof(hex), " %02x", byte);
        line += hex;
    }
    return line;
}

std::string StatusLogLine(StatusWord status)
{
    char line[24];
    std::snprintf(line, sizeof(line), "status %04x %04x", status.code, status.value);
    return line;
}

WriteLog::~WriteLog()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

void WriteLog::Add(const std::string& line)
{
    if (file_ == nullptr || written_ >= max_bytes_)
        return;
    // The newline counts too: with 6 of 10 bytes used, a line of 4 makes 11, so the notice
    // replaces it and written_ is set to block later calls.
    written_ += line.size() + 1;
    if (written_ > max_bytes_) {
        std::fputs("log full: later writes are not logged\n", file_);
        written_ = max_bytes_;
    } else {
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
    }
    std::fflush(file_);
}

} // namespace velmorant::virtual_mouse
