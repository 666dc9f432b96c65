#pragma once

#include "protocol/long_report_chunks.h"
#include "protocol/status_word.h"

#include <cstddef>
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
// sees each line as it happens. A peer that writes without end must not fill the disk: past
// max_bytes one last line says so and nothing more is written.
class WriteLog {
public:
    static constexpr std::size_t kDefaultMaxBytes = 64 << 20;

    explicit WriteLog(std::FILE* file, std::size_t max_bytes = kDefaultMaxBytes)
        : file_(file), max_bytes_(max_bytes)
    {}
    WriteLog(const WriteLog&) = delete;
    WriteLog& operator=(const WriteLog&) = delete;
    ~WriteLog();

    void Add(const std::string& line);

private:
    std::FILE* file_;
    std::size_t max_bytes_;
    std::size_t written_ = 0;
};

} // namespace velmorant::virtual_mouse
