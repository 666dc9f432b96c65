/*
 * Filters a text log by the first word of each line and turns the remaining hexadecimal words into
 * bytes, one vector per matching line.
 */
#include "tests/support/mouse_log.h"

#include <fstream>
#include <sstream>

namespace velmorant::testing {

std::vector<std::vector<std::uint8_t>> LoggedWrites(const std::filesystem::path& log,
                                                    const std::string& wire)
{
    std::vector<std::vector<std::uint8_t>> writes;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        // The whole word must match, so "ble" does not pick up "cable" lines.
        if (first != wire)
            continue;
        std::vector<std::uint8_t> bytes;
        std::string hex;
        // "1f" becomes 31; a word that does not start as a hex number makes stoul throw.
        while (words >> hex)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
        writes.push_back(std::move(bytes));
    }
    return writes;
}

} // namespace velmorant::testing
