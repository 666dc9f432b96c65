#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace velmorant {

// What the window says about saving: nothing while every store saves, the first failure of a
// store until that store saves again, then once that all is saved again. Repeated failures of a
// store already shown change nothing, so the line is shown once and not at every retry.
// Thread-safe: the apply thread saves too.
class SaveNotice {
public:
    struct Line {
        bool failing = false; // false: everything is saved again
        std::string file; // the store that failed
        std::string reason; // why, as the system says it
    };

    // The outcome of one save of file; the line to show now, when it changed.
    std::optional<Line> Report(const std::filesystem::path& file, std::error_code error);
    bool failing() const;

private:
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, std::error_code> failed_;
};

} // namespace velmorant
