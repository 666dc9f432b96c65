#pragma once

#include "device/status_word.h"
#include "protocol/long_report_chunks.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace velmorant::virtual_mouse {

// "cable 06 09 01 ...": the transport, then the buffer exactly as SetFeature got it.
std::string WriteLogLine(Wire wire, std::span<const std::uint8_t> bytes);
// "ble 03 09 ...": a GATT write, the bytes exactly as the characteristic got them.
std::string WriteLogLine(std::string_view transport, std::span<const std::uint8_t> bytes);
// "status 4013 6400": code and value as four hex digits each.
std::string StatusLogLine(StatusWord status);

// The --log file: one line per write and per status word, flushed at once so that a reader
// sees each line as it happens.
class WriteLog {
public:
    explicit WriteLog(std::FILE* file) : file_(file) {}
    WriteLog(const WriteLog&) = delete;
    WriteLog& operator=(const WriteLog&) = delete;
    ~WriteLog();

    void Add(const std::string& line);

private:
    std::FILE* file_;
};

} // namespace velmorant::virtual_mouse
